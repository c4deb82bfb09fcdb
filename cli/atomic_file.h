// Replacing a file in one step, so that a failed write never leaves half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace kdsp::cli {

// Writes the bytes to a hidden sibling and renames it over the file (through a symbolic
// link, the file it points to), keeping the old file's access rights. False when any step
// failed; the old file is then untouched.
bool ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace kdsp::cli
