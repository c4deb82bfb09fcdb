// An advisory lock on a file for a whole read-modify-write cycle. Two programs that change
// the same file (two `kdsp set` runs, two simulators sharing a state file) each take it
// before they read and keep it until their new file is in place, so neither saves over the
// other's change. Locks are advisory: only programs that take them wait for each other.
// file_lock_posix.cpp implements it; another system adds its own file.
#pragma once

#include <chrono>
#include <filesystem>

namespace kdsp {

enum class FileLockStatus {
    Locked,
    NotRegular,  // a folder, FIFO, socket or device: no file of ours
    Busy,        // another program kept the lock for the whole wait
    Failed,      // the file or its folder could not be opened
};

class FileLock {
  public:
    // Long enough for any save of ours; another program that holds the lock longer than
    // this is stuck, and the caller gives up with a message rather than hang.
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();  // releases the lock

    // Waits for the lock on the file the path names. The file is opened without blocking
    // (a FIFO never stalls the caller). A file replaced while we waited (saves rename a new
    // file into place) is locked anew, so the lock always guards the file the path names
    // now. A file that does not exist yet is guarded through its folder until it does. On a
    // file system without locks the cycle goes ahead unguarded.
    static FileLockStatus Acquire(const std::filesystem::path& file, FileLock& out,
                                  std::chrono::milliseconds wait = kDefaultWait);

    bool holds() const { return handle_ >= 0; }

  private:
    explicit FileLock(int handle) : handle_(handle) {}
    void Release();
    int handle_ = -1;
};

}  // namespace kdsp
