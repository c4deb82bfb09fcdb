#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "core/file_lock.h"

namespace kdsp {
namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kRetryPause{2};

enum class Take { Taken, Busy, Unsupported };

// Polls rather than blocks, so that a lock another program never lets go of ends in a
// message instead of a hang.
Take TakeLock(int handle, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) return Take::Taken;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Take::Unsupported;
        if (std::chrono::steady_clock::now() >= deadline) return Take::Busy;
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder that holds `file`, for a file that does not exist yet.
fs::path FolderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

int OpenForLock(const fs::path& path, int extraFlags) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags);
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (handle_ >= 0) ::close(handle_);  // closing the last handle drops the lock
    handle_ = -1;
}

FileLockStatus FileLock::Acquire(const fs::path& file, FileLock& out,
                                 std::chrono::milliseconds wait) {
    out.Release();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        bool missing = false;
        int handle = OpenForLock(file, 0);
        if (handle < 0 && errno == ENOENT) {
            missing = true;
            handle = OpenForLock(FolderOf(file), O_DIRECTORY);
        }
        if (handle < 0) return FileLockStatus::Failed;
        FileLock held(handle);
        struct stat opened {};
        if (::fstat(handle, &opened) != 0) return FileLockStatus::Failed;
        if (!missing && !S_ISREG(opened.st_mode)) return FileLockStatus::NotRegular;
        switch (TakeLock(handle, deadline)) {
            case Take::Busy:
                return FileLockStatus::Busy;
            case Take::Unsupported:
                return FileLockStatus::Locked;  // no locks here: go ahead as before
            case Take::Taken:
                break;
        }
        // The lock counts only if the path still names what was locked: the holder we
        // waited for may have renamed a new file into place, or created the missing one.
        // Otherwise the path is tried again (a file removed meanwhile is then guarded
        // through its folder).
        struct stat now {};
        const bool exists = ::stat(file.c_str(), &now) == 0;
        if (missing ? !exists : (exists && SameFile(opened, now))) {
            out = std::move(held);
            return FileLockStatus::Locked;
        }
    }
}

}  // namespace kdsp
