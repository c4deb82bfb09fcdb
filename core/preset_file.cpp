/*
 * Turns a parameter image into the bytes of a preset file and back, leaving disk access to
 * ReadRegularFile and ReplaceFileContents. Reading checks size, magic and payload kind before a
 * single byte reaches the image, so a refusal leaves the caller's image as it was. Both preset
 * writers start from EncodePresetFile and end in ReplaceFile, which turns a failure into the text
 * for the user.
 */
#include "core/preset_file.h"

#include <algorithm>

namespace kdsp {
namespace fs = std::filesystem;

namespace {

uint32_t ReadLe32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace

PresetWriteResult ReplaceFile(const fs::path& file, std::span<const uint8_t> bytes,
                              SymbolicLinks links) {
    if (!ReplaceFileContents(file, bytes, links)) {
        return {false, std::string(kCantWritePrefix) + file.string()};
    }
    return {true, {}};
}

PresetReadResult DecodePresetFile(std::span<const uint8_t> bytes, ParameterImage& image) {
    if (bytes.size() < kPresetHeaderSize) {
        return {PresetReadStatus::TooShort, std::string(kFileSizeError)};
    }
    // The magic is judged before the full length, so a 16-byte file with a foreign magic gives a
    // version error, not a size error. The header size test above keeps offsets 12 to 15 in range.
    if (ReadLe32(bytes, kPresetMagicOffset) != kPresetMagic) {
        return {PresetReadStatus::WrongMagic, std::string(kFileVersionError)};
    }
    if (bytes[kPresetKindOffset] != kPresetKindImage) return {PresetReadStatus::OtherPayload, {}};
    // A truncated file is refused whole: laying its bytes over the current image would mix
    // two presets without a word.
    if (bytes.size() < kPresetFileSize) {
        return {PresetReadStatus::TooShort, std::string(kFileSizeError)};
    }
    // Exactly 700 bytes are taken; anything from offset 716 on is ignored here.
    std::copy_n(bytes.begin() + kPresetHeaderSize, kImageSize, image.bytes.begin());
    return {PresetReadStatus::Loaded, {}};
}

PresetReadResult ReadPresetFile(const fs::path& file, ParameterImage& image) {
    const FileReadResult read = ReadRegularFile(file, kPresetFileSize);
    // The editor's own text, whatever the reason: the file could not be opened as a preset.
    if (!read.ok()) {
        return {PresetReadStatus::CannotOpen, std::string(kCantReadPrefix) + file.string()};
    }
    return DecodePresetFile(read.bytes, image);
}

std::array<uint8_t, kPresetFileSize> EncodePresetFile(const ParameterImage& image) {
    std::array<uint8_t, kPresetFileSize> bytes{};
    std::copy(kPresetSignature.begin(), kPresetSignature.end(), bytes.begin());
    bytes[kPresetKindOffset] = kPresetKindImage;
    // Lowest byte first, the order ReadLe32 expects: 0x11223385 becomes 85 33 22 11 at offsets 12
    // to 15.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[kPresetMagicOffset + i] = static_cast<uint8_t>(kPresetMagic >> (8 * i));
    }
    std::copy(image.bytes.begin(), image.bytes.end(), bytes.begin() + kPresetHeaderSize);
    return bytes;
}

PresetWriteResult WritePresetFile(const fs::path& file, const ParameterImage& image,
                                  SymbolicLinks links) {
    return ReplaceFile(file, EncodePresetFile(image), links);
}

PresetWriteResult WritePresetFile(const fs::path& file, const ParameterImage& image,
                                  std::span<const uint8_t, kPresetHeaderSize> header,
                                  std::span<const uint8_t> tail) {
    const auto encoded = EncodePresetFile(image);
    std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
    // All 16 encoded header bytes are overwritten, magic and kind included, so the given header
    // must already carry values that DecodePresetFile accepts.
    std::copy(header.begin(), header.end(), bytes.begin());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return ReplaceFile(file, bytes, SymbolicLinks::Follow);
}

}  // namespace kdsp
