#include "core/file_io.h"

#include <algorithm>
#include <random>
#include <system_error>

#include "core/platform_file.h"

namespace kdsp {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempSuffix = ".tmp-";
constexpr std::string_view kProbeName = ".kdsp-write-probe";
constexpr int kTempNameTries = 16;
constexpr std::size_t kReadChunk = 64 * 1024;

// A hidden sibling of `beside` with a random suffix, created new: two saves never share one,
// and a name someone else made (a file or a link) is never opened.
bool CreateTempBeside(const fs::path& beside, PlatformFile& file, fs::path& name) {
    std::random_device seed;
    std::mt19937_64 gen(seed());
    for (int i = 0; i < kTempNameTries; ++i) {
        std::string leaf(1, '.');
        leaf.append(beside.filename().string());
        leaf.append(kTempSuffix);
        leaf.append(std::to_string(gen() % 1000000000ULL));
        name = beside.parent_path() / leaf;
        const FileOpen opened = PlatformFile::CreateNew(name, file);
        if (opened == FileOpen::Opened) return true;
        if (opened != FileOpen::Exists) return false;
    }
    return false;
}

// Saving through a symbolic link replaces the file it points to, not the link.
fs::path ResolveLink(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    auto target = fs::canonical(file, ec);
    return ec ? file : target;
}

bool ReadOnly(const fs::file_status& status) {
    const auto writeBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & writeBits) == fs::perms::none;
}

// What stands at the target decides whether it may be replaced: nothing, a link (only one
// we replace, never one we follow), or a regular file that is not marked read-only. Renaming
// over a read-only file would bypass the protection that opening it for writing respects.
bool MayReplace(const fs::file_status& existing) {
    if (!fs::exists(existing) || fs::is_symlink(existing)) return true;
    return fs::is_regular_file(existing) && !ReadOnly(existing);
}

bool WriteAndSync(PlatformFile& file, std::span<const uint8_t> bytes) {
    const bool written = file.WriteAll(bytes) && file.Sync();
    return file.Close() && written;
}

}  // namespace

FileReadResult ReadRegularFile(const fs::path& file, std::size_t limit, SymbolicLinks links) {
    FileReadResult result;
    PlatformFile in;
    switch (PlatformFile::OpenForReading(file, links == SymbolicLinks::Follow, in)) {
        case FileOpen::Opened:
            break;
        case FileOpen::Missing:
            result.status = FileReadStatus::Missing;
            return result;
        case FileOpen::NotRegular:
            result.status = FileReadStatus::NotRegular;
            return result;
        default:
            return result;
    }
    // One byte past the limit tells whether the file holds more.
    const std::size_t wanted = limit + 1;
    while (result.bytes.size() < wanted) {
        const std::size_t have = result.bytes.size();
        result.bytes.resize(have + std::min(kReadChunk, wanted - have));
        const auto n = in.Read(std::span(result.bytes).subspan(have));
        if (!n) {
            result.bytes.clear();
            return result;
        }
        result.bytes.resize(have + *n);
        if (*n == 0) break;
    }
    result.longer = result.bytes.size() > limit;
    if (result.longer) result.bytes.resize(limit);
    result.status = FileReadStatus::Read;
    return result;
}

std::string CantReadText(const fs::path& file, FileReadStatus status) {
    std::string text = std::string(kCantReadPrefix) + file.string();
    if (status == FileReadStatus::NotRegular) text.append(kNotRegularFile);
    return text;
}

bool ReplaceFileContents(const fs::path& file, std::span<const uint8_t> bytes,
                         SymbolicLinks links, FileAccess access) {
    const fs::path target = links == SymbolicLinks::Follow ? ResolveLink(file) : file;
    std::error_code ec;
    const fs::file_status existing = fs::symlink_status(target, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return false;
    if (!MayReplace(existing)) return false;

    PlatformFile out;
    fs::path temp;
    if (!CreateTempBeside(target, out, temp)) return false;
    bool ok = true;
    if (access == FileAccess::OwnerOnly) {
        // Before a byte is written, so that nobody else ever reads them.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, ec);
        ok = !ec;
    }
    ok = ok && WriteAndSync(out, bytes);
    // Otherwise the replacement keeps the access rights of the file it replaces (not a link's).
    if (ok && access == FileAccess::AsBefore && fs::is_regular_file(existing)) {
        fs::permissions(temp, existing.permissions(), ec);
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

bool FolderAcceptsNewFiles(const fs::path& folder) {
    PlatformFile probe;
    fs::path name;
    if (!CreateTempBeside(folder / kProbeName, probe, name)) return false;
    probe.Close();
    std::error_code ec;
    fs::remove(name, ec);
    return true;
}

}  // namespace kdsp
