// Exit statuses of the tool and the error that carries one out of a command.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kdsp::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitDifferent = 1;     // diff found a difference
inline constexpr int kExitDeviceFailed = 1;  // a device operation did not complete
inline constexpr int kExitBadInput = 2;      // bad usage, a bad file or a refused value

// Thrown by a command to end the run. main prints the message as the one line on stderr
// (nothing when it is empty) and exits with the code.
class CliError : public std::runtime_error {
  public:
    CliError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

// Bad input that concerns a file: the message names it.
CliError FileError(const std::filesystem::path& file, const std::string& message);

// The line main prints for an error: "kdsp: " and the message.
std::string ErrorLine(const std::string& message);

// "kdsp: warning: " and the message on stderr: what the user should hear of in a run that
// succeeds. Any other line on stderr comes with a non-zero exit.
void Warn(const std::string& message);

}  // namespace kdsp::cli
