/*
 * Keeps an INI file as a list of text lines, each with its own ending, and edits single lines in
 * place, so comments, order and spacing elsewhere survive a save. FromText splits the text and
 * Text joins it again; without edits the result is the input byte for byte. Value and SetValue
 * find their line through FindSection and FindKey, which parse the lines anew on each call, so
 * there is no index to keep in step. SetValue changes memory only, and Save puts it on disk. The
 * two free functions at the end do the whole round for one value.
 */
#include "files/ini_file.h"

#include <algorithm>

#include "core/file_io.h"
#include "core/integer_text.h"

namespace kdsp {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
#if defined(_WIN32)
constexpr std::string_view kPlatformNewline = "\r\n";
#else
constexpr std::string_view kPlatformNewline = "\n";
#endif
constexpr std::string_view kBlanks = " \t";
constexpr char kCommentMark = ';';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kAssign = '=';
constexpr std::string_view kLineBreakChars = "\r\n";
// Far beyond any configuration or group file; a larger file is not one of ours.
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;
constexpr std::string_view kLineBreakInValue = ": the value holds a line break";

std::string_view TrimLeft(std::string_view s) {
    const auto start = s.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    // On an empty view find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return s.substr(0, s.find_last_not_of(kBlanks) + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Folds only A to Z and ignores the locale; bytes of other letters must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool IsQuoted(std::string_view v) {
    // A lone quote character is not a pair, hence the length test.
    return v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back();
}

// "[name]" and "[name" both open a section, as on Windows.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = TrimLeft(line);
    if (t.empty() || t.front() != kSectionOpen) return std::nullopt;
    const std::string_view rest = t.substr(1);
    // Without a closing bracket find gives npos and substr takes the whole rest. Text after the
    // bracket is ignored.
    return Trim(rest.substr(0, rest.find(kSectionClose)));
}

struct KeyLine {
    std::string_view key;
    std::size_t valueStart;  // offset of the value in the line (after '=' and blanks)
    std::string_view value;  // trimmed, quotes still on
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view t = TrimLeft(line);
    if (t.empty() || t.front() == kCommentMark || t.front() == kSectionOpen) return std::nullopt;
    // The first '=' divides the line, so a value may hold more of them. A ';' behind a value is
    // part of it, since comments are recognised only at the start of a line.
    const auto assign = line.find(kAssign);
    if (assign == std::string_view::npos) return std::nullopt;
    const std::string_view afterAssign = line.substr(assign + 1);
    // Counted from the end: "Key = old" has 9 characters, less 3 for "old" gives 6, the offset of
    // the 'o'. For an empty value it is the length of the line.
    const std::size_t valueStart = line.size() - TrimLeft(afterAssign).size();
    return KeyLine{Trim(line.substr(0, assign)), valueStart, Trim(afterAssign)};
}

// What a reader must see to get `value` back: blanks at either end or a quoted look would be
// taken away on reading, so such values go out inside one more pair of quotes.
std::string EncodeValue(std::string_view value) {
    // A value of "a" with its quotes is written as ""a"", and Value takes one pair off again.
    if (value == Trim(value) && !IsQuoted(value)) return std::string{value};
    return '"' + std::string{value} + '"';
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of(kLineBreakChars) != std::string_view::npos;
}

bool ValidName(std::string_view name) {
    // Names are trimmed on reading, so one with blanks at its ends could be written but not found
    // again.
    return !name.empty() && name == Trim(name) && !HasLineBreak(name);
}

// Windows ends a line at CR LF, at LF or at a CR alone; each line keeps its own ending.
std::size_t LineEndLength(std::string_view rest) {
    if (rest.starts_with("\r\n")) return 2;
    return rest.empty() ? 0 : 1;
}

}  // namespace

IniFile IniFile::FromText(std::string_view text) {
    IniFile ini;
    // Left in the text, the mark would hide a section header on the first line. Text puts it back
    // in front.
    if (text.starts_with(kUtf8Bom)) {
        ini.bom_ = kUtf8Bom;
        text.remove_prefix(kUtf8Bom.size());
    }
    while (!text.empty()) {
        // The last line may have no line break; npos is then the larger number and min picks the
        // rest of the text.
        const std::size_t length = std::min(text.find_first_of(kLineBreakChars), text.size());
        const std::size_t end = LineEndLength(text.substr(length));
        ini.lines_.push_back(
            {std::string{text.substr(0, length)}, std::string{text.substr(length, end)}});
        text.remove_prefix(length + end);
    }
    ini.newline_ = kPlatformNewline;
    // Inserted lines take the first line ending found in the text; the platform's own serves only
    // when there is none.
    for (const Line& line : ini.lines_) {
        if (!line.end.empty()) {
            ini.newline_ = line.end;
            break;
        }
    }
    return ini;
}

IniFile::LoadStatus IniFile::Load(const std::filesystem::path& file, SymbolicLinks links) {
    *this = FromText({});
    // The document was emptied first, so after a failed load it holds nothing of an earlier file.
    const FileReadResult read = ReadRegularFile(file, kMaxFileSize, links);
    if (read.status == FileReadStatus::Missing) return LoadStatus::Missing;
    // A file over the size limit is refused whole, because saving a cut copy would lose the rest.
    if (!read.ok() || read.longer) return LoadStatus::Unreadable;
    *this = FromText(
        std::string_view{reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()});
    return LoadStatus::Loaded;
}

// Gives the header's index and the index one past the section's last line. Only the first section
// of that name is found; keys in a later one of the same name are not seen.
std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i].text);
        if (!name || !EqualsNoCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(const Range& range, std::string_view key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto line = ParseKeyLine(lines_[i].text);
        // The first of several equal keys wins, for reading and for writing.
        if (line && EqualsNoCase(line->key, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index) return std::nullopt;
    // FindKey returns only lines that parse as a key, so the result can be used without a test.
    std::string_view value = ParseKeyLine(lines_[*index].text)->value;
    if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
    return std::string{value};
}

std::string IniFile::Value(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
    return Value(section, key).value_or(std::string{fallback});
}

int IniFile::IntValue(std::string_view section, std::string_view key, int fallback) const {
    const auto value = Value(section, key);
    if (!value) return fallback;
    // Text that is not an integer gives the fallback, just like a missing key.
    return ParseInteger(*value, kIniIntegers).value_or(fallback);
}

bool IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // Refuses what would not read back as written. Key "a=b" with value "c" would come back as key
    // "a" with value "b=c", a ']' would end the section name early, and a key starting with ';' or
    // '[' would turn into a comment or a header. Nothing has been changed at this point.
    if (!ValidName(section) || section.find(kSectionClose) != std::string_view::npos ||
        !ValidName(key) || key.find(kAssign) != std::string_view::npos ||
        key.front() == kCommentMark || key.front() == kSectionOpen || HasLineBreak(value)) {
        return false;
    }
    const std::string encoded = EncodeValue(value);
    const auto range = FindSection(section);
    if (!range) {
        // InsertLine appends when given the current size, so the header goes in first and the key
        // follows it.
        InsertLine(lines_.size(),
                   std::string(1, kSectionOpen) + std::string{section} + kSectionClose);
        InsertLine(lines_.size(), std::string{key} + kAssign + encoded);
        return true;
    }
    if (const auto index = FindKey(*range, key)) {
        std::string& text = lines_[*index].text;
        // Keeps the line up to the value, with its indentation, the key's spelling and the blanks
        // around '='. "Key = old" set to "new" becomes "Key = new".
        text = text.substr(0, ParseKeyLine(text)->valueStart) + encoded;
        return true;
    }
    // After the section's last key, so comments heading the next section stay with it.
    std::size_t at = range->header + 1;
    // With lines "[A]", "x=1", "; about B", "[B]", the last key is at 1 and the new one goes in at
    // 2, ahead of the comment. A section without keys gets it right under its header.
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (ParseKeyLine(lines_[i].text)) at = i + 1;
    }
    InsertLine(at, std::string{key} + kAssign + encoded);
    return true;
}

void IniFile::InsertLine(std::size_t at, std::string text) {
    // The last line of a file may lack an ending, and the new line would run on from it: "x=1" and
    // "y=2" would become "x=1y=2".
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{std::move(text), newline_});
}

std::string IniFile::Text() const {
    std::string text = bom_;
    for (const Line& line : lines_) text.append(line.text).append(line.end);
    return text;
}

std::string IniFile::Save(const std::filesystem::path& file, SymbolicLinks links) const {
    const std::string text = Text();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Writes the complete text, so the document must have been loaded from the file beforehand if
    // its other lines are to stay.
    if (!ReplaceFileContents(file, {bytes, text.size()}, links)) {
        return std::string{kCantWritePrefix} + file.string();
    }
    return {};
}

std::string ReadIniValue(const std::filesystem::path& file, std::string_view section,
                         std::string_view key) {
    IniFile ini;
    // The status is not looked at: a missing file, an unreadable file and an absent key all come
    // back as an empty string.
    ini.Load(file);
    return ini.Value(section, key, {});
}

std::string WriteIniValue(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value) {
    IniFile ini;
    // A missing file may be created, but an unreadable one must not be saved over: the document is
    // empty after the failed load and would replace all it held.
    if (ini.Load(file) == IniFile::LoadStatus::Unreadable) {
        return std::string{kCantReadPrefix} + file.string();
    }
    if (!ini.SetValue(section, key, value)) {
        return std::string{kCantWritePrefix} + file.string() + std::string{kLineBreakInValue};
    }
    return ini.Save(file);
}

}  // namespace kdsp
