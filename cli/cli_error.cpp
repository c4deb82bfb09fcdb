/*
 * Builds the tool's error and warning texts around one shared prefix, and gives errors about a
 * file the bad-input exit code.
 */
#include "cli/cli_error.h"

#include <iostream>

#include "cli/standard_stream.h"

namespace kdsp::cli {

CliError FileError(const std::filesystem::path& file, const std::string& message) {
    return CliError(kExitBadInput, FileName(file) + ": " + message);
}

std::string ErrorLine(const std::string& message) {
    return "kdsp: " + message;
}

void Warn(const std::string& message) {
    std::cerr << ErrorLine("warning: " + message) << '\n';
}

}  // namespace kdsp::cli
