/*
 * Moves presets between files or standard streams and the PresetFile that commands work on.
 * LoadPreset reads the bytes, has DecodePresetFile fill the image, and keeps the header and
 * whatever follows the image, so that SavePreset can put the three parts back in the same order. A
 * command that changes a file takes LockForUpdate first and holds the lock through both load and
 * save. The path "-" turns either end into a stream, which is neither locked nor replaced.
 */
#include "cli/preset_io.h"

#include <algorithm>
#include <iostream>
#include <span>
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

// At most kReadLimit + 1 bytes of standard input.
std::vector<uint8_t> ReadStandardInput() {
    // Input of 65537 bytes or more fills this buffer, which is how LoadPreset learns that there
    // was more than kReadLimit.
    std::vector<uint8_t> bytes(kReadLimit + 1);
    std::cin.read(reinterpret_cast<char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    // Input shorter than the buffer sets only eofbit and failbit, which is the normal case for a
    // preset; badbit means the reading itself failed.
    if (std::cin.bad()) {
        throw CliError(kExitBadInput, std::string(kCantReadPrefix) + "standard input");
    }
    // Without the cut, the zero bytes left in the buffer would pass for content. Empty input gives
    // an empty vector.
    bytes.resize(static_cast<std::size_t>(std::cin.gcount()));
    return bytes;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    // One byte past the limit tells a longer file, which is shown but never rewritten.
    if (IsStandardStream(file)) return ReadStandardInput();
    FileReadResult read = ReadRegularFile(file, kReadLimit + 1);
    if (!read.ok()) throw CliError(kExitBadInput, CantReadText(file, read.status));
    // A plain return would copy the bytes, as a member of a local is not moved by itself.
    return std::move(read.bytes);
}

// A preset on standard output: a stream has nothing to replace, so no temporary file.
void WriteToStandardOutput(std::span<const uint8_t> bytes) {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, as some errors, a full disk for one, show only when the buffered
    // bytes are written out.
    std::cout.flush();
    if (!std::cout)
        throw CliError(kExitBadInput, std::string(kCantWritePrefix) + "standard output");
}

}  // namespace

std::string SignatureText(const PresetFile& preset) {
    std::string text;
    for (std::size_t i = 0; i < kPresetSignature.size(); ++i) {
        const uint8_t c = preset.header[i];
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
        } else {
            // The backslash is escaped as well, so a backslash in the text is always the start of
            // an escape and the output stays unambiguous.
            text += "\\x" + HexDigits(c, 2);
        }
    }
    return text;
}

uint32_t HeaderMagic(const PresetFile& preset) {
    uint32_t magic = 0;
    // The magic is stored little-endian: i runs 3, 2, 1, 0, so the byte at the highest offset ends
    // on top. Bytes 01 02 00 00 give 0x00000201.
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
    // Drops the one byte read past the limit. A file of 65536 bytes keeps its whole tail and is
    // complete; one of 65537 loses its last byte here and is marked incomplete below.
    const std::size_t end = std::min(bytes.size(), kReadLimit);
    preset.tail.assign(bytes.begin() + kPresetFileSize, bytes.begin() + end);
    preset.complete = bytes.size() <= kReadLimit;
    return preset;
}

FileLock LockForUpdate(const fs::path& file) {
    FileLock lock;
    if (IsStandardStream(file)) return lock;  // a stream is read once and written elsewhere
    switch (FileLock::Acquire(file, lock)) {
        case FileLockStatus::Locked:
            return lock;
        case FileLockStatus::NotRegular:
            throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file.string() +
                                              std::string(kNotRegularFile));
        case FileLockStatus::Busy:
            throw FileError(file, std::string(kLockBusy));
        case FileLockStatus::Failed:
            break;
    }
    throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file.string());
}

void SavePreset(const fs::path& file, const PresetFile& preset) {
    // Tested before anything is written, for a stream as well as a file: the tail in memory ends
    // at kReadLimit, so saving it would shorten the preset.
    if (!preset.complete) throw FileError(file, TooLongToRewrite());
    if (IsStandardStream(file)) {
        std::vector<uint8_t> bytes(preset.header.begin(), preset.header.end());
        bytes.insert(bytes.end(), preset.image.bytes.begin(), preset.image.bytes.end());
        bytes.insert(bytes.end(), preset.tail.begin(), preset.tail.end());
        WriteToStandardOutput(bytes);
        return;
    }
    const PresetWriteResult result =
        WritePresetFile(file, preset.image, preset.header, preset.tail);
    if (!result.ok) throw CliError(kExitBadInput, result.error);
}

// There is no earlier header or tail to carry over here, so the image alone decides the content.
// The links choice has no effect on standard output.
void SaveImage(const fs::path& file, const ParameterImage& image, SymbolicLinks links) {
    if (IsStandardStream(file)) {
        WriteToStandardOutput(EncodePresetFile(image));
        return;
    }
    const PresetWriteResult result = WritePresetFile(file, image, links);
    if (!result.ok) throw CliError(kExitBadInput, result.error);
}

}  // namespace kdsp::cli
