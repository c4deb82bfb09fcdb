// Reading and replacing the user's files. Every file the programs read or save goes through
// these functions:
//  - a reader refuses anything but a regular file, and never blocks on a FIFO or a device;
//  - a save writes a new file beside the target, checks that every byte reached the disk and
//    only then renames it into place, so a failed save leaves the old file byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp {

inline constexpr std::string_view kCantReadPrefix = "Can't read ";
inline constexpr std::string_view kCantWritePrefix = "Can't write ";
inline constexpr std::string_view kNotRegularFile = ": not a regular file";

// What happens to a symbolic link at the path. A file the user picked may be a link to the
// file they mean (saving it updates that file); a fixed name in a chosen folder is replaced
// by a file of ours, so a link planted there never makes us read or write its target.
enum class SymbolicLinks { Follow, Replace };

// Who may read the replacement: the replaced file's rights, or only its owner (files that
// hold what lets a client in).
enum class FileAccess { AsBefore, OwnerOnly };

enum class FileReadStatus { Read, Missing, NotRegular, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::vector<uint8_t> bytes;  // at most the limit asked for
    bool longer = false;         // the file holds more than the limit

    bool ok() const { return status == FileReadStatus::Read; }
};

// Up to `limit` bytes from the start of a regular file. With SymbolicLinks::Replace a link is
// refused as NotRegular.
FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t limit,
                               SymbolicLinks links = SymbolicLinks::Follow);

// "Can't read FILE", with the reason when the path is no regular file.
std::string CantReadText(const std::filesystem::path& file, FileReadStatus status);

// Replaces `file` with exactly `bytes`, or returns false and leaves it as it was. An existing
// file keeps its access rights; one marked read-only, a folder, FIFO or device is not
// replaced.
bool ReplaceFileContents(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                         SymbolicLinks links = SymbolicLinks::Follow,
                         FileAccess access = FileAccess::AsBefore);

// Whether new files can be made in the folder, found by making one under a name of its own
// and removing it again: nothing that is there already is opened.
bool FolderAcceptsNewFiles(const std::filesystem::path& folder);

}  // namespace kdsp
