// Preset files (*.aex): a 16-byte header followed by the 700-byte parameter image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/file_io.h"
#include "core/parameter_image.h"

namespace kdsp {

inline constexpr std::size_t kPresetHeaderSize = 16;
inline constexpr std::size_t kPresetFileSize = kPresetHeaderSize + kImageSize;  // 716
inline constexpr std::string_view kPresetSignature = "M62_V1.0 ";  // 9 characters, not checked
inline constexpr std::size_t kPresetKindOffset = 9;
inline constexpr std::size_t kPresetReservedOffset = 10;
inline constexpr std::size_t kPresetMagicOffset = 12;
inline constexpr uint8_t kPresetKindImage = 1;
inline constexpr uint32_t kPresetMagic = 0x11223385;

inline constexpr std::string_view kFileVersionError = "File Version error!";
inline constexpr std::string_view kFileSizeError = "File size error!";

enum class PresetReadStatus {
    Loaded,        // the image was replaced
    CannotOpen,    // message: "Can't read " + file name
    WrongMagic,    // message: "File Version error!"
    OtherPayload,  // payload kind other than 1: nothing loaded, nothing to say
    TooShort,      // message: "File size error!"
};

// Outcome of a read. The image is changed only when status is Loaded; message is the text
// to show the user, empty when there is nothing to say.
struct PresetReadResult {
    PresetReadStatus status;
    std::string message;
};

PresetReadResult ReadPresetFile(const std::filesystem::path& file, ParameterImage& image);
// The same rules on bytes already in memory (a read file, a fuzzer input).
PresetReadResult DecodePresetFile(std::span<const uint8_t> bytes, ParameterImage& image);

std::array<uint8_t, kPresetFileSize> EncodePresetFile(const ParameterImage& image);

// Outcome of a write: ok, or the text to show the user.
struct PresetWriteResult {
    bool ok = false;
    std::string error;
};

// Writes to a temporary file in the same folder and renames it into place, so a failed save
// leaves any file it would have replaced untouched. A batch that saves under fixed names in a
// chosen folder passes SymbolicLinks::Replace.
PresetWriteResult WritePresetFile(const std::filesystem::path& file, const ParameterImage& image,
                                  SymbolicLinks links = SymbolicLinks::Follow);
// The same behind a given header and before a given tail, such as the ones a file was read
// with: a rewrite then keeps another program's signature, reserved bytes and whatever it
// keeps after the image.
PresetWriteResult WritePresetFile(const std::filesystem::path& file, const ParameterImage& image,
                                  std::span<const uint8_t, kPresetHeaderSize> header,
                                  std::span<const uint8_t> tail = {});
// Any other file the programs write (EQ texts, chart pictures), replaced in the same way.
PresetWriteResult ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                              SymbolicLinks links = SymbolicLinks::Follow);

}  // namespace kdsp
