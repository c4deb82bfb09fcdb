#include "cli/cli_error.h"

namespace kdsp::cli {

CliError FileError(const std::filesystem::path& file, const std::string& message) {
    return CliError(kExitBadInput, file.string() + ": " + message);
}

std::string ErrorLine(const std::string& message) {
    return "kdsp: " + message;
}

}  // namespace kdsp::cli
