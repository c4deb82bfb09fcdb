#include "cli/cli_error.h"

#include <iostream>

namespace kdsp::cli {

CliError FileError(const std::filesystem::path& file, const std::string& message) {
    return CliError(kExitBadInput, file.string() + ": " + message);
}

std::string ErrorLine(const std::string& message) {
    return "kdsp: " + message;
}

void Warn(const std::string& message) {
    std::cerr << ErrorLine("warning: " + message) << '\n';
}

}  // namespace kdsp::cli
