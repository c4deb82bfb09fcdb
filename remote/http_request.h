// A strictly bounded reader of HTTP/1.1 requests as a small embedded server needs them: one
// request line, at most a few header lines, and a body whose length is announced up front
// and small. Anything outside those bounds is refused before it is read, so a client cannot
// make the program buffer more than one header block and one small body.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kdsp::remote {

inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr std::size_t kMaxHeaderLines = 64;

struct HttpRequest {
    std::string method;  // "GET", as sent
    std::string path;    // the target up to '?', e.g. "/api/v1/state"
    std::string query;   // after '?', without it
    bool http10 = false;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    // The first header of that name (lower case), or nothing.
    std::optional<std::string_view> header(std::string_view name) const;
    // The connection stays open after the answer (HTTP/1.1 without "Connection: close").
    bool keepAlive() const;
    // A WebSocket opening handshake ("Upgrade: websocket").
    bool wantsWebSocket() const;
};

struct ParseOutcome {
    enum class Kind { Incomplete, Complete, Refused };
    Kind kind = Kind::Incomplete;
    HttpRequest request;        // Complete: the request
    std::size_t headerSize = 0;  // Complete: bytes of the request line and headers
    std::size_t consumed = 0;   // Complete: bytes of the whole request, body included
    int status = 0;             // Refused: the status to answer with before closing
    std::string reason;         // Refused: why, for the error body
};

// Reads one request from the start of `buffer`. Incomplete while more bytes are needed and
// still allowed; Refused for a malformed request, a header block over kMaxHeaderBytes (431),
// a body over kMaxBodyBytes (413, decided from Content-Length before the body arrives) or a
// chunked body (411: the length must be known up front).
ParseOutcome ParseHttpRequest(std::string_view buffer);

// ASCII letters in lower case: header names, schemes and host names compare so.
std::string Lower(std::string_view text);

}  // namespace kdsp::remote
