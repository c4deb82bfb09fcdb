// "-" in place of a file: standard input where a preset is read, standard output where one
// is written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kdsp::cli {

inline constexpr std::string_view kStandardStream = "-";

inline bool IsStandardStream(const std::filesystem::path& file) {
    return file == std::filesystem::path(kStandardStream);
}

// The file as messages name it: "standard input" for "-".
inline std::string FileName(const std::filesystem::path& file) {
    return IsStandardStream(file) ? std::string("standard input") : file.string();
}

}  // namespace kdsp::cli
