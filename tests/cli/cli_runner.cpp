#include "cli_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/preset_file.h"

namespace kdsp::cli::clitest {
namespace fs = std::filesystem;

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> RunResult::outLines() const {
    return SplitLines(out);
}
std::vector<std::string> RunResult::errLines() const {
    return SplitLines(err);
}

ScratchDir::ScratchDir() {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("kdsp-cli-test-" + std::to_string(seed()));
    fs::create_directories(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

RunResult RunKdsp(const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path out = dir / ".run-stdout";
    const fs::path err = dir / ".run-stderr";
    std::string command = "cd " + ShellQuoted(dir.string()) + " && " + ShellQuoted(KDSP_CLI_EXE);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WritePreset(const fs::path& file, const ParameterImage& image) {
    const auto bytes = EncodePresetFile(image);
    WriteAll(file, {bytes.begin(), bytes.end()});
}

ParameterImage ReadPresetImage(const fs::path& file) {
    const auto bytes = ReadAll(file);
    if (bytes.size() != kPresetFileSize)
        throw std::runtime_error("not a preset file: " + file.string());
    ParameterImage image;
    std::copy(bytes.begin() + kPresetHeaderSize, bytes.end(), image.bytes.begin());
    return image;
}

}  // namespace kdsp::cli::clitest
