#pragma once
// Preset groups (*.set): nine preset file names, entry i for device slot i (Start Up, 1 to 6,
// KARAOKE, DISCO), kept as an INI file with one section "GroupSet" and keys file0 to file8.
// An empty entry means no file for that slot. Upload All names its nine files after the
// slots and the group file after itself.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_io.h"

namespace kdsp {

inline constexpr int kGroupEntryCount = 9;
inline constexpr std::string_view kGroupSection = "GroupSet";
inline constexpr std::string_view kGroupKeyPrefix = "file";

// Full paths, or empty.
using GroupEntries = std::array<std::string, kGroupEntryCount>;

// The preset files Upload All writes, by slot, and the group file it writes beside them.
inline constexpr std::array<std::string_view, kGroupEntryCount> kUploadFileNames = {
    "Default.aex", "1.aex", "2.aex",       "3.aex",    "4.aex",
    "5.aex",       "6.aex", "Karaoke.aex", "Disco.aex"};
inline constexpr std::string_view kUploadGroupFileName = "Upload.set";

// "file0" to "file8".
std::string GroupKey(int entry);

// nullopt when the file does not exist or cannot be read; missing keys give empty entries.
std::optional<GroupEntries> ReadGroupFile(const std::filesystem::path& file);
// The entries of a group file's text (one read from a pipe).
GroupEntries GroupEntriesOfText(std::string_view text);

// The file an entry names: a relative entry is taken from the group file's folder, so a
// folder of presets and its group can be moved together.
std::filesystem::path GroupEntryPath(const std::filesystem::path& groupFile,
                                     const std::filesystem::path& entry);

// Writes the nine keys in one go, keeping whatever else an existing file holds. Error text,
// empty on success. Upload All's Upload.set, a fixed name in a chosen folder, is written
// with SymbolicLinks::Replace.
std::string WriteGroupFile(const std::filesystem::path& file, const GroupEntries& entries,
                           SymbolicLinks links = SymbolicLinks::Follow);

std::filesystem::path UploadFilePath(const std::filesystem::path& folder, int slot);
std::filesystem::path UploadGroupPath(const std::filesystem::path& folder);

}  // namespace kdsp
