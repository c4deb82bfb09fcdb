// Runs the built kdsp program in a scratch folder and captures what it printed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/parameter_image.h"

namespace kdsp::cli::clitest {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
    std::vector<std::string> errLines() const;
};

// A fresh temporary folder, removed with the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// kdsp with the arguments, run in dir (each argument passed as it is, never through a shell's
// word splitting). A run that takes longer than the time limit is killed and exits with
// kTimedOut, so a hang fails its test instead of stopping the suite.
inline constexpr int kTimedOut = 124;
RunResult RunKdsp(const std::vector<std::string>& args, const std::filesystem::path& dir,
                  int timeLimitSeconds = 60);

// The same with its standard input read from a file.
RunResult RunKdspWithInput(const std::vector<std::string>& args, const std::filesystem::path& dir,
                           const std::filesystem::path& input);

// Several runs of kdsp started together in dir, each with its own arguments; returns when
// all have ended, in the order given.
std::vector<RunResult> RunKdspTogether(const std::vector<std::vector<std::string>>& runs,
                                       const std::filesystem::path& dir,
                                       int timeLimitSeconds = 60);

std::vector<uint8_t> ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// A preset file holding the image behind the editor's own header.
void WritePreset(const std::filesystem::path& file, const ParameterImage& image);
// The image of a preset file (its bytes after the 16-byte header).
ParameterImage ReadPresetImage(const std::filesystem::path& file);

}  // namespace kdsp::cli::clitest
