#include "core/preset_file.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

namespace kdsp {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempSuffix = ".tmp-";

uint32_t ReadLe32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

PresetReadResult CantRead(const fs::path& file) {
    return {PresetReadStatus::CannotOpen, std::string(kCantReadPrefix) + file.string()};
}

std::string CantWrite(const fs::path& file) {
    return std::string(kCantWritePrefix) + file.string();
}

// A hidden sibling of the target with a random suffix, so that two saves never share one.
fs::path TempPathFor(const fs::path& target) {
    std::random_device seed;
    std::mt19937_64 gen(seed());
    std::string name(1, '.');
    name.append(target.filename().string());
    name.append(kTempSuffix);
    name.append(std::to_string(gen() % 1000000000ULL));
    return target.parent_path() / name;
}

// Saving through a symbolic link replaces the file it points to, not the link.
fs::path ResolveTarget(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    auto target = fs::canonical(file, ec);
    return ec ? file : target;
}

bool WriteAll(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    out.close();
    return static_cast<bool>(out);
}

// A file marked read-only is not replaced: renaming over it would bypass the protection
// that opening it for writing respects.
bool ReadOnlyFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return false;
    const auto writeBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & writeBits) == fs::perms::none;
}

// The replacement keeps the access rights of the file it replaces.
void CopyPermissions(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const auto status = fs::status(from, ec);
    if (!ec && fs::exists(status)) fs::permissions(to, status.permissions(), ec);
}

}  // namespace

// Writes the whole file beside the target and renames it into place.
PresetWriteResult ReplaceFile(const fs::path& file, std::span<const uint8_t> bytes) {
    const fs::path target = ResolveTarget(file);
    if (ReadOnlyFile(target)) return {false, CantWrite(file)};
    const fs::path temp = TempPathFor(target);
    std::error_code ec;
    if (!WriteAll(temp, bytes)) {
        fs::remove(temp, ec);
        return {false, CantWrite(file)};
    }
    CopyPermissions(target, temp);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return {false, CantWrite(file)};
    }
    return {true, {}};
}

PresetReadResult DecodePresetFile(std::span<const uint8_t> bytes, ParameterImage& image) {
    if (bytes.size() < kPresetHeaderSize) {
        return {PresetReadStatus::TooShort, std::string(kFileSizeError)};
    }
    if (ReadLe32(bytes, kPresetMagicOffset) != kPresetMagic) {
        return {PresetReadStatus::WrongMagic, std::string(kFileVersionError)};
    }
    if (bytes[kPresetKindOffset] != kPresetKindImage) return {PresetReadStatus::OtherPayload, {}};
    // A truncated file is refused whole: laying its bytes over the current image would mix
    // two presets without a word.
    if (bytes.size() < kPresetFileSize) {
        return {PresetReadStatus::TooShort, std::string(kFileSizeError)};
    }
    std::copy_n(bytes.begin() + kPresetHeaderSize, kImageSize, image.bytes.begin());
    return {PresetReadStatus::Loaded, {}};
}

PresetReadResult ReadPresetFile(const fs::path& file, ParameterImage& image) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return CantRead(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) return CantRead(file);
    std::vector<uint8_t> bytes(kPresetFileSize);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return CantRead(file);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return DecodePresetFile(bytes, image);
}

std::array<uint8_t, kPresetFileSize> EncodePresetFile(const ParameterImage& image) {
    std::array<uint8_t, kPresetFileSize> bytes{};
    std::copy(kPresetSignature.begin(), kPresetSignature.end(), bytes.begin());
    bytes[kPresetKindOffset] = kPresetKindImage;
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[kPresetMagicOffset + i] = static_cast<uint8_t>(kPresetMagic >> (8 * i));
    }
    std::copy(image.bytes.begin(), image.bytes.end(), bytes.begin() + kPresetHeaderSize);
    return bytes;
}

PresetWriteResult WritePresetFile(const fs::path& file, const ParameterImage& image) {
    return ReplaceFile(file, EncodePresetFile(image));
}

PresetWriteResult WritePresetFile(const fs::path& file, const ParameterImage& image,
                                  std::span<const uint8_t, kPresetHeaderSize> header,
                                  std::span<const uint8_t> tail) {
    const auto encoded = EncodePresetFile(image);
    std::vector<uint8_t> bytes(encoded.begin(), encoded.end());
    std::copy(header.begin(), header.end(), bytes.begin());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return ReplaceFile(file, bytes);
}

}  // namespace kdsp