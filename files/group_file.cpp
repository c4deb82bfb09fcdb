/*
 * Reads and writes the nine entries of a preset group through IniFile, and builds the paths that
 * go with them. Files and piped text share EntriesOf, so both treat missing keys alike.
 */
#include "files/group_file.h"

#include <system_error>

#include "core/file_io.h"
#include "files/ini_file.h"

namespace kdsp {
namespace fs = std::filesystem;

std::string GroupKey(int entry) {
    return std::string{kGroupKeyPrefix} + std::to_string(entry);
}

namespace {

GroupEntries EntriesOf(const IniFile& ini) {
    GroupEntries entries;
    for (int i = 0; i < kGroupEntryCount; ++i) {
        entries[static_cast<std::size_t>(i)] = ini.Value(kGroupSection, GroupKey(i), {});
    }
    return entries;
}

}  // namespace

std::optional<GroupEntries> ReadGroupFile(const std::filesystem::path& file) {
    IniFile ini;
    if (ini.Load(file) != IniFile::LoadStatus::Loaded) return std::nullopt;
    return EntriesOf(ini);
}

GroupEntries GroupEntriesOfText(std::string_view text) {
    return EntriesOf(IniFile::FromText(text));
}

std::filesystem::path GroupEntryPath(const std::filesystem::path& groupFile,
                                     const std::filesystem::path& entry) {
    // An empty entry counts as relative and would give the group file's folder, so test for empty
    // first.
    return entry.is_absolute() ? entry : groupFile.parent_path() / entry;
}

std::string WriteGroupFile(const std::filesystem::path& file, const GroupEntries& entries,
                           SymbolicLinks links) {
    IniFile ini = IniFile::FromText({});
    // A link planted at a batch's fixed name is replaced: its target is neither read into the
    // new file nor written.
    std::error_code ec;
    const bool linkToReplace = links == SymbolicLinks::Replace && fs::is_symlink(file, ec);
    // A missing file is no error and starts out empty. An unreadable one stops here, before its
    // content could be replaced.
    if (!linkToReplace && ini.Load(file, links) == IniFile::LoadStatus::Unreadable) {
        return std::string{kCantReadPrefix} + file.string();
    }
    for (int i = 0; i < kGroupEntryCount; ++i) {
        // Changes memory only, so an entry refused for a line break leaves the file on disk as it
        // was.
        if (!ini.SetValue(kGroupSection, GroupKey(i), entries[static_cast<std::size_t>(i)])) {
            return std::string{kCantWritePrefix} + file.string();
        }
    }
    return ini.Save(file, links);
}

std::filesystem::path UploadFilePath(const std::filesystem::path& folder, int slot) {
    // at() throws std::out_of_range for a slot outside 0 to 8; a negative one turns into a huge
    // index.
    return folder / kUploadFileNames.at(static_cast<std::size_t>(slot));
}

std::filesystem::path UploadGroupPath(const std::filesystem::path& folder) {
    return folder / kUploadGroupFileName;
}

}  // namespace kdsp
