/*
 * Builds a shell command line for one or more runs, hands it to std::system and collects output
 * and exit status through files in the working folder. RunCommand writes the text of one run,
 * RunFiles names its three files, and Take reads them back once the shell has ended. RunKdsp is a
 * batch of one through RunKdspTogether, while RunKdspWithInput builds its own command to set the
 * input.
 */
#include "cli_runner.h"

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

// Inside single quotes the shell interprets nothing, so a quote has to close the string, add an
// escaped quote and reopen it: it's becomes 'it'\''s'. An empty argument becomes '' and still
// counts as one.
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

// "a\nb\n" gives two lines, as getline adds no empty one after the final newline.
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
    // With the error code a failed removal is ignored instead of throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

// Where one run's output and exit status go; the files are removed once read.
struct RunFiles {
    fs::path out, err, status;

    // The index keeps runs started together out of each other's files. dir has to be absolute,
    // because the shell has already changed into it when it opens these paths.
    RunFiles(const fs::path& dir, std::size_t index) {
        const std::string name = ".run-" + std::to_string(index);
        out = dir / (name + "-stdout");
        err = dir / (name + "-stderr");
        status = dir / (name + "-status");
    }
    RunResult Take() const {
        RunResult result;
        result.out = ReadText(out);
        result.err = ReadText(err);
        // No status file exists when the shell could not enter the folder; the run then reports
        // -1.
        result.exitCode = fs::exists(status) ? std::stoi(ReadText(status)) : -1;
        for (const fs::path& file : {out, err, status}) fs::remove(file);
        return result;
    }
};

// kdsp with its arguments, its output into the files and its exit status after it.
// A run that outlives the time limit is killed, so a hang fails its test.
std::string RunCommand(const std::vector<std::string>& args, const RunFiles& files,
                       int timeLimitSeconds, const fs::path& input = "/dev/null") {
    // The braces make the run and its echo one unit, so a following & sends both to the background
    // and $? still belongs to timeout.
    std::string command =
        "{ timeout -s KILL " + std::to_string(timeLimitSeconds) + " " + ShellQuoted(KDSP_CLI_EXE);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " <" + ShellQuoted(input.string());
    command += " >" + ShellQuoted(files.out.string()) + " 2>" + ShellQuoted(files.err.string());
    return command + "; echo $? >" + ShellQuoted(files.status.string()) + "; }";
}

RunResult RunKdsp(const std::vector<std::string>& args, const fs::path& dir, int timeLimitSeconds) {
    return RunKdspTogether({args}, dir, timeLimitSeconds).front();
}

RunResult RunKdspWithInput(const std::vector<std::string>& args, const fs::path& dir,
                           const fs::path& input) {
    const RunFiles files(dir, 0);
    const std::string command =
        "cd " + ShellQuoted(dir.string()) + " && " + RunCommand(args, files, 60, input);
    // Only a shell that could not be started throws here; a failing kdsp shows in its status file.
    if (std::system(command.c_str()) == -1) throw std::runtime_error("cannot start a shell");
    return files.Take();
}

std::vector<RunResult> RunKdspTogether(const std::vector<std::vector<std::string>>& runs,
                                       const fs::path& dir, int timeLimitSeconds) {
    std::string command = "cd " + ShellQuoted(dir.string()) + " && {";
    std::vector<RunFiles> files;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        files.emplace_back(dir, i);
        command += " " + RunCommand(runs[i], files.back(), timeLimitSeconds) + " &";
    }
    // wait holds the shell until the background runs have ended, so Take finds their files
    // complete.
    command += " wait; }";
    if (std::system(command.c_str()) == -1) throw std::runtime_error("cannot start a shell");
    std::vector<RunResult> results;
    for (const RunFiles& f : files) results.push_back(f.Take());
    return results;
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
    // The size check bounds the copy below; the header bytes are skipped without being looked at.
    if (bytes.size() != kPresetFileSize)
        throw std::runtime_error("not a preset file: " + file.string());
    ParameterImage image;
    std::copy(bytes.begin() + kPresetHeaderSize, bytes.end(), image.bytes.begin());
    return image;
}

}  // namespace kdsp::cli::clitest
