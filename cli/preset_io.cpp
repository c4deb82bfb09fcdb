#include "cli/preset_io.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cli/cli_error.h"
#include "cli/hex_text.h"
#include "core/file_io.h"

namespace kdsp::cli {
namespace fs = std::filesystem;

namespace {

// Enough to hold any preset file; the rest of a larger file is never looked at.
constexpr std::size_t kReadLimit = 64 * 1024;
constexpr std::string_view kLockBusy = "in use by another program (locked), nothing changed";

std::string TooLongToRewrite() {
    return "longer than " + std::to_string(kReadLimit) +
           " bytes: not rewritten, as the rest would be lost";
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    // One byte past the limit tells a longer file, which is shown but never rewritten.
    FileReadResult read = ReadRegularFile(file, kReadLimit + 1);
    if (!read.ok()) throw CliError(kExitBadInput, CantReadText(file, read.status));
    return std::move(read.bytes);
}

}  // namespace

std::string SignatureText(const PresetFile& preset) {
    std::string text;
    for (std::size_t i = 0; i < kPresetSignature.size(); ++i) {
        const uint8_t c = preset.header[i];
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
        } else {
            text += "\\x" + HexDigits(c, 2);
        }
    }
    return text;
}

uint32_t HeaderMagic(const PresetFile& preset) {
    uint32_t magic = 0;
    for (std::size_t i = 4; i-- > 0;) magic = (magic << 8) | preset.header[kPresetMagicOffset + i];
    return magic;
}

PresetFile LoadPreset(const fs::path& file) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    PresetFile preset;
    const PresetReadResult result = DecodePresetFile(bytes, preset.image);
    switch (result.status) {
        case PresetReadStatus::Loaded:
            break;
        case PresetReadStatus::OtherPayload:
            throw FileError(file, "payload kind " + std::to_string(bytes[kPresetKindOffset]) +
                                      " is not a parameter image");
        default:
            throw FileError(file, result.message);
    }
    std::copy_n(bytes.begin(), kPresetHeaderSize, preset.header.begin());
    const std::size_t end = std::min(bytes.size(), kReadLimit);
    preset.tail.assign(bytes.begin() + kPresetFileSize, bytes.begin() + end);
    preset.complete = bytes.size() <= kReadLimit;
    return preset;
}

FileLock LockForUpdate(const fs::path& file) {
    FileLock lock;
    switch (FileLock::Acquire(file, lock)) {
        case FileLockStatus::Locked:
            return lock;
        case FileLockStatus::NotRegular:
            throw CliError(kExitBadInput,
                           std::string(kCantReadPrefix) + file.string() + std::string(kNotRegularFile));
        case FileLockStatus::Busy:
            throw FileError(file, std::string(kLockBusy));
        case FileLockStatus::Failed:
            break;
    }
    throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file.string());
}

void SavePreset(const fs::path& file, const PresetFile& preset) {
    if (!preset.complete) throw FileError(file, TooLongToRewrite());
    const PresetWriteResult result =
        WritePresetFile(file, preset.image, preset.header, preset.tail);
    if (!result.ok) throw CliError(kExitBadInput, result.error);
}

void SaveImage(const fs::path& file, const ParameterImage& image, SymbolicLinks links) {
    const PresetWriteResult result = WritePresetFile(file, image, links);
    if (!result.ok) throw CliError(kExitBadInput, result.error);
}

}  // namespace kdsp::cli
