// Preset files as the commands read and write them: the image and the header it came with.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/standard_stream.h"
#include "core/file_lock.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"

namespace kdsp::cli {

struct PresetFile {
    std::array<uint8_t, kPresetHeaderSize> header{};
    ParameterImage image;
    // Whatever follows the image in a longer file (another tool may keep more there); a
    // rewrite puts it back as it was.
    std::vector<uint8_t> tail;
    // False when the file is longer than a command reads; such a file is never rewritten.
    bool complete = true;
};

// The header's signature characters, non-printing bytes as \xNN.
std::string SignatureText(const PresetFile& preset);
uint32_t HeaderMagic(const PresetFile& preset);

// Reads a preset file by the editor's rules. A file the editor would not load is bad input:
// CliError with one line that names the file.
PresetFile LoadPreset(const std::filesystem::path& file);

// Held from reading a file to renaming its new version into place, so that commands run at
// the same time on one file each build on the other's result. CliError when the path is no
// regular file or another program keeps the lock.
FileLock LockForUpdate(const std::filesystem::path& file);

// Replaces the file in one step (temporary file, then rename), keeping the header and the
// tail it was read with. A failure leaves the old file as it was and throws CliError.
void SavePreset(const std::filesystem::path& file, const PresetFile& preset);

// A new preset file with the editor's own header. read-all's fixed names in a chosen folder
// pass SymbolicLinks::Replace.
void SaveImage(const std::filesystem::path& file, const ParameterImage& image,
               SymbolicLinks links = SymbolicLinks::Follow);

}  // namespace kdsp::cli
