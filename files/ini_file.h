#pragma once
// INI files read and written the way Windows' profile functions do it, so files that went
// through the Windows program read the same here and back:
//  - sections and keys match without regard to case (ASCII letters);
//  - values are taken literally, a backslash is an ordinary character; surrounding blanks
//    are dropped, and one pair of matching quotes around a value is removed;
//  - a line ends at CR LF, LF or a CR alone, as Windows reads them;
//  - writing a key rewrites that one line (or adds it to its section, or adds the section
//    at the end) and keeps every other line byte for byte, line ends included;
//  - the file is replaced through a temporary file, never left half written;
//  - only a regular file is read: a FIFO or a device reads as Unreadable, without waiting.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_io.h"

namespace kdsp {

class IniFile {
  public:
    enum class LoadStatus { Loaded, Missing, Unreadable };

    // Missing and Unreadable leave an empty document, so a missing file reads as empty
    // values, as on Windows; writers must not save over an Unreadable file.
    LoadStatus Load(const std::filesystem::path& file, SymbolicLinks links = SymbolicLinks::Follow);
    static IniFile FromText(std::string_view text);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string Value(std::string_view section, std::string_view key,
                      std::string_view fallback) const;
    // A whole decimal number (or $hex / 0x hex); fallback when missing or not a number.
    int IntValue(std::string_view section, std::string_view key, int fallback) const;

    // False, and nothing changed, for names the format cannot hold (empty, line breaks, '='
    // in a key, ']' in a section) and values with line breaks.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;
    // Error text on failure, empty on success.
    std::string Save(const std::filesystem::path& file,
                     SymbolicLinks links = SymbolicLinks::Follow) const;

  private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or "" for a last line without one
    };
    struct Range {
        std::size_t header;  // index of the section's header line
        std::size_t end;     // one past its last line
    };

    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;
    void InsertLine(std::size_t at, std::string text);
    void EnsureLastLineEnded();

    std::vector<Line> lines_;
    std::string bom_;
    std::string newline_;  // for added lines: the file's own, or the platform's
};

// Reads one value from a file (empty when the file or key is missing).
std::string ReadIniValue(const std::filesystem::path& file, std::string_view section,
                         std::string_view key);
// Writes one key into a file, keeping the rest of it; error text, empty on success.
std::string WriteIniValue(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace kdsp
