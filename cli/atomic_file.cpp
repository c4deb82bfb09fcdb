/*
 * Writes the new contents to a temporary file beside the target and renames it into place, so the
 * target's name leads to either the old contents or the new.
 */
#include "cli/atomic_file.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace kdsp::cli {
namespace fs = std::filesystem;

namespace {

fs::path TempSibling(const fs::path& target) {
    std::random_device seed;
    // It has to share the target's directory, since a rename cannot cross file systems.
    return target.parent_path() /
           ("." + target.filename().string() + ".kdsp-" + std::to_string(seed()));
}

bool WriteAll(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late error such as a full disk still shows in the result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool ReplaceFile(const fs::path& file, std::span<const uint8_t> bytes) {
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        const fs::path resolved = fs::canonical(file, ec);
        if (!ec) target = resolved;
    }
    const fs::path temp = TempSibling(target);
    bool ok = WriteAll(temp, bytes);
    if (ok) {
        const auto status = fs::status(target, ec);
        if (!ec && fs::exists(status)) fs::permissions(temp, status.permissions(), ec);
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    // The temporary file is removed on failure; ok already holds the result.
    if (!ok) fs::remove(temp, ec);
    return ok;
}

}  // namespace kdsp::cli
