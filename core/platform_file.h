// The operating system's file calls, behind one small class: every path the user names is
// opened here, in a way that never blocks on a FIFO or device and never follows a link it
// should not. platform_file_posix.cpp implements it; another system adds its own file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace kdsp {

enum class FileOpen {
    Opened,
    Missing,     // no such file
    Exists,      // CreateNew: the name is taken
    NotRegular,  // a folder, FIFO, socket or device (or a link that was not to be followed)
    Failed,      // any other refusal: permissions, a missing folder, ...
};

class PlatformFile {
  public:
    PlatformFile() = default;
    PlatformFile(PlatformFile&& other) noexcept;
    PlatformFile& operator=(PlatformFile&& other) noexcept;
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;
    ~PlatformFile();

    // An existing regular file, for reading. followLink false refuses a symbolic link.
    static FileOpen OpenForReading(const std::filesystem::path& file, bool followLink,
                                   PlatformFile& out);
    // A regular file for writing from its start, created when missing, emptied when there.
    static FileOpen OpenForLog(const std::filesystem::path& file, PlatformFile& out);
    // A new file that did not exist, never through a link.
    static FileOpen CreateNew(const std::filesystem::path& file, PlatformFile& out);

    bool isOpen() const { return handle_ >= 0; }
    // Bytes read (0 at the end of the file), nullopt on an error.
    std::optional<std::size_t> Read(std::span<uint8_t> into);
    // Every byte or false: a short write (full disk, quota, size limit) is a failure.
    bool WriteAll(std::span<const uint8_t> bytes);
    // Flushes the bytes to the disk; errors the system held back until now show here.
    bool Sync();
    bool Close();

  private:
    explicit PlatformFile(int handle) : handle_(handle) {}
    int handle_ = -1;
};

}  // namespace kdsp
