/*
 * Parses one HTTP request from the start of a buffer without keeping state between calls, so the
 * caller passes the whole buffer again when more bytes arrive. ParseHttpRequest finds the end of
 * the header block, fills an HttpRequest line by line, settles the body length and only then
 * copies the body. A broken limit or a malformed part leaves through Refuse, which pairs a status
 * with the reason. Header names are stored in lower case, which header, keepAlive and
 * wantsWebSocket rely on.
 */
#include "remote/http_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kdsp::remote {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7F can have.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) !=
                                  std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsTokenChar(static_cast<unsigned char>(c));
    });
}

// Visible characters and blanks only: no control bytes in a header value or a target.
bool IsPrintable(std::string_view text, bool blanks) {
    return std::all_of(text.begin(), text.end(), [blanks](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c > 0x20 && c != 0x7F) || (blanks && (c == ' ' || c == '\t'));
    });
}

// Whether `a` contains the comma-separated token `token`, in any letter case.
bool HasToken(std::string_view list, std::string_view token) {
    // Only the list is lowered, so token must be given in lower case: "Keep-Alive, Upgrade"
    // matches "upgrade" as its second entry.
    const std::string lower = Lower(list);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (Trim(rest.substr(0, comma)) == token) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

ParseOutcome Refuse(int status, std::string reason) {
    ParseOutcome out;
    out.kind = ParseOutcome::Kind::Refused;
    out.status = status;
    out.reason = std::move(reason);
    return out;
}

bool ParseRequestLine(std::string_view line, HttpRequest& request) {
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    // Equal positions mean a single blank and so a missing part. Further blanks end up inside the
    // target, where IsPrintable refuses them: "GET /a b HTTP/1.1" gives the target "/a b".
    if (first == std::string_view::npos || first == last) return false;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, last - first - 1);
    const std::string_view version = line.substr(last + 1);
    if (!IsToken(method) || target.empty() || target.front() != '/' ||
        !IsPrintable(target, false))
        return false;
    if (version == "HTTP/1.0") {
        request.http10 = true;
    } else if (version != "HTTP/1.1") {
        return false;
    }
    request.method = std::string(method);
    const std::size_t question = target.find('?');
    // "/a?b=1" gives path "/a" and query "b=1"; without '?' the npos length takes the whole
    // target.
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    return true;
}

bool ParseHeaderLine(std::string_view line, HttpRequest& request) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    // A name with blanks around it and folded lines are old ways to smuggle headers.
    if (!IsToken(name) || !IsPrintable(value, true)) return false;
    request.headers.emplace_back(Lower(name), std::string(value));
    return true;
}

}  // namespace

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<std::string_view> HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) return std::string_view(value);
    }
    return std::nullopt;
}

bool HttpRequest::keepAlive() const {
    const auto connection = header("connection");
    if (http10) return connection && HasToken(*connection, "keep-alive");
    return !connection || !HasToken(*connection, "close");
}

bool HttpRequest::wantsWebSocket() const {
    const auto upgrade = header("upgrade");
    return upgrade && HasToken(*upgrade, "websocket");
}

ParseOutcome ParseHttpRequest(std::string_view buffer) {
    // Blank lines before a request are allowed (a client's stray CR LF after a body).
    std::size_t start = 0;
    while (buffer.substr(start, 2) == kLineEnd) start += 2;
    const std::size_t end = buffer.find(kHeaderEnd, start);
    if (end == std::string_view::npos) {
        if (buffer.size() - start > kMaxHeaderBytes) return Refuse(431, "request header too large");
        return {};
    }
    // Counted from the start of the buffer, so skipped blank lines are included and consumed
    // removes them too; the limit below leaves them out. With 2 stray bytes and a 40-byte header
    // block, headerSize is 42 and 40 is checked.
    const std::size_t headerSize = end + kHeaderEnd.size();
    if (headerSize - start > kMaxHeaderBytes) return Refuse(431, "request header too large");

    HttpRequest request;
    // The closing blank line is cut off, so the last line has no line end and find returns npos,
    // which ends the loop below.
    std::string_view head = buffer.substr(start, end - start);
    std::size_t lineEnd = head.find(kLineEnd);
    if (!ParseRequestLine(head.substr(0, lineEnd), request))
        return Refuse(400, "malformed request line");
    while (lineEnd != std::string_view::npos) {
        head.remove_prefix(lineEnd + kLineEnd.size());
        lineEnd = head.find(kLineEnd);
        // Checked before the line is added, so 64 lines pass and the 65th is refused.
        if (request.headers.size() == kMaxHeaderLines) return Refuse(431, "too many header lines");
        if (!ParseHeaderLine(head.substr(0, lineEnd), request))
            return Refuse(400, "malformed header line");
    }

    if (request.header("transfer-encoding")) return Refuse(411, "a body needs a Content-Length");
    std::size_t bodySize = 0;
    int lengths = 0;
    for (const auto& [name, value] : request.headers) {
        if (name != "content-length") continue;
        if (++lengths > 1) return Refuse(400, "more than one Content-Length");
        const char* last = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), last, bodySize);
        if (ec == std::errc::result_out_of_range) return Refuse(413, "request body too large");
        // from_chars stops at the first non-digit, so "12a" leaves ptr short of last; an empty
        // value or a sign gives invalid_argument.
        if (ec != std::errc{} || ptr != last) return Refuse(400, "malformed Content-Length");
    }
    if (bodySize > kMaxBodyBytes) return Refuse(413, "request body too large");
    // The subtraction cannot wrap, as headerSize never exceeds the size of the buffer.
    if (buffer.size() - headerSize < bodySize) return {};

    request.body = std::string(buffer.substr(headerSize, bodySize));
    ParseOutcome out;
    out.kind = ParseOutcome::Kind::Complete;
    out.request = std::move(request);
    out.headerSize = headerSize;
    out.consumed = headerSize + bodySize;
    return out;
}

}  // namespace kdsp::remote
