#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/platform_file.h"

namespace kdsp {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

FileOpen OpenError(int error) {
    switch (error) {
        case ENOENT:
            return FileOpen::Missing;
        case EEXIST:
            return FileOpen::Exists;
        case ELOOP:  // O_NOFOLLOW met a link
        case ENXIO:  // a FIFO without a reader, opened for writing; a socket
        case EISDIR:
            return FileOpen::NotRegular;
        default:
            return FileOpen::Failed;
    }
}

// O_NONBLOCK makes opening a FIFO or a device return at once; once fstat shows a regular
// file, the flag is taken off again (it means nothing for one, but says what we expect).
FileOpen OpenRegular(const std::filesystem::path& file, int flags, int& handle) {
    do {
        handle = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) return OpenError(errno);
    struct stat info {};
    const bool statFailed = ::fstat(handle, &info) != 0;
    if (statFailed || !S_ISREG(info.st_mode)) {
        ::close(handle);
        handle = -1;
        return statFailed ? FileOpen::Failed : FileOpen::NotRegular;
    }
    const int status = ::fcntl(handle, F_GETFL);
    if (status >= 0) ::fcntl(handle, F_SETFL, status & ~O_NONBLOCK);
    return FileOpen::Opened;
}

}  // namespace

PlatformFile::PlatformFile(PlatformFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)) {}

PlatformFile& PlatformFile::operator=(PlatformFile&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

PlatformFile::~PlatformFile() {
    Close();
}

FileOpen PlatformFile::OpenForReading(const std::filesystem::path& file, bool followLink,
                                      PlatformFile& out) {
    int handle = -1;
    const FileOpen result = OpenRegular(file, O_RDONLY | (followLink ? 0 : O_NOFOLLOW), handle);
    out = PlatformFile(handle);
    return result;
}

FileOpen PlatformFile::OpenForLog(const std::filesystem::path& file, PlatformFile& out) {
    // Not O_TRUNC: whatever the name turns out to be, nothing is emptied before it is known
    // to be a regular file.
    int handle = -1;
    FileOpen result = OpenRegular(file, O_WRONLY | O_CREAT, handle);
    out = PlatformFile(handle);
    if (result == FileOpen::Opened && ::ftruncate(handle, 0) != 0) {
        out.Close();
        result = FileOpen::Failed;
    }
    return result;
}

FileOpen PlatformFile::CreateNew(const std::filesystem::path& file, PlatformFile& out) {
    int handle = -1;
    do {
        handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        kNewFileMode);
    } while (handle < 0 && errno == EINTR);
    out = PlatformFile(handle);
    return handle < 0 ? OpenError(errno) : FileOpen::Opened;
}

std::optional<std::size_t> PlatformFile::Read(std::span<uint8_t> into) {
    for (;;) {
        const ssize_t n = ::read(handle_, into.data(), into.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::nullopt;
    }
}

bool PlatformFile::WriteAll(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool PlatformFile::Sync() {
    return ::fsync(handle_) == 0;
}

bool PlatformFile::Close() {
    if (handle_ < 0) return true;
    const int handle = std::exchange(handle_, -1);
    return ::close(handle) == 0;
}

}  // namespace kdsp
