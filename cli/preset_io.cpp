#include "cli/preset_io.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "cli/cli_error.h"
#include "cli/hex_text.h"

namespace kdsp::cli {
namespace fs = std::filesystem;

namespace {

// Enough to hold any preset file; the rest of a larger file is never looked at.
constexpr std::size_t kReadLimit = 64 * 1024;

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (!fs::is_regular_file(file, ec) || !in) {
        throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file.string());
    }
    std::vector<uint8_t> bytes(kReadLimit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file.string());
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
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
    return preset;
}

void SavePreset(const fs::path& file, const PresetFile& preset) {
    const PresetWriteResult result = WritePresetFile(file, preset.image, preset.header);
    if (!result.ok) throw CliError(kExitBadInput, result.error);
}

void SaveImage(const fs::path& file, const ParameterImage& image) {
    const PresetWriteResult result = WritePresetFile(file, image);
    if (!result.ok) throw CliError(kExitBadInput, result.error);
}

}  // namespace kdsp::cli
