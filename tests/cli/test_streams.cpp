// "-" for a preset file: read from standard input, written to standard output, by every
// command that takes or writes one, with the same result as a named file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::HasSubstr;

class StreamsTest : public ::testing::Test {
  protected:
    // a.aex differs from the default in a used field and in a reserved byte, so a command that
    // ignored its input and took the default image would be noticed. b.aex is the plain default,
    // which gives diff something to report.
    void SetUp() override {
        ParameterImage image = DefaultImage();
        WriteU8(image, offset::MusicInput, 4);
        WriteU8(image, offset::Reserved693, 0x5A);
        WritePreset(scratch.path("a.aex"), image);
        WritePreset(scratch.path("b.aex"), DefaultImage());
    }
    RunResult Run(const std::vector<std::string>& args) { return RunKdsp(args, scratch.dir()); }
    // input is the name of a file in scratch whose content is fed to the command, not the content
    // itself.
    RunResult RunFed(const std::vector<std::string>& args, const std::string& input) {
        return RunKdspWithInput(args, scratch.dir(), scratch.path(input));
    }
    ScratchDir scratch;
};

// Each reading command fed a.aex on standard input prints what it prints for a.aex itself.
TEST_F(StreamsTest, ReadingCommandsTakeStandardInput) {
    // Left is the command with "-", right the same command with a.aex in that place. diff appears
    // twice because either of its two sides may be the stream.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"show", "-", "--json"}, {"show", "a.aex", "--json"}},
        {{"show", "-", "MusicInput"}, {"show", "a.aex", "MusicInput"}},
        {{"diff", "-", "b.aex"}, {"diff", "a.aex", "b.aex"}},
        {{"diff", "b.aex", "-"}, {"diff", "b.aex", "a.aex"}},
        {{"response", "-", "mic"}, {"response", "a.aex", "mic"}},
    };
    for (const auto& [fed, named] : cases) {
        const RunResult viaStdin = RunFed(fed, "a.aex");
        const RunResult viaFile = Run(named);
        // The two exit codes are compared with each other and not with 0, so this loop makes no
        // claim about the code diff gives for differing files.
        EXPECT_EQ(viaStdin.exitCode, viaFile.exitCode) << fed[0] << " " << viaStdin.err;
        EXPECT_EQ(viaStdin.out, viaFile.out) << fed[0];
        EXPECT_EQ(viaStdin.err, "") << fed[0];
    }
}

TEST_F(StreamsTest, WritingCommandsWriteStandardOutput) {
    const RunResult created = Run({"new", "-"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    const auto expected = EncodePresetFile(DefaultImage());
    // Built from a pair of iterators, so zero bytes count and the comparison covers the full
    // length. One extra byte on stdout, such as a closing newline, would fail.
    EXPECT_EQ(created.out, std::string(expected.begin(), expected.end()));

    // set - reads the preset and writes the changed one; nothing on disk changes.
    const std::vector<uint8_t> before = ReadAll(scratch.path("a.aex"));
    const RunResult edited = RunFed({"set", "-", "SubDecay=9", "MicEq[0].Gain=-1.5dB"}, "a.aex");
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    std::vector<uint8_t> changed = before;
    // Field offsets count from the start of the image, which follows the header in the file.
    changed[kPresetHeaderSize + offset::SubDecay] = 9;
    changed[kPresetHeaderSize + offset::MicEq + eq_band::Gain] = 0xF1;  // -15, little-endian
    changed[kPresetHeaderSize + offset::MicEq + eq_band::Gain + 1] = 0xFF;
    // Starting from the bytes of a.aex proves that nothing else moved, including the 0x5A in
    // Reserved693.
    EXPECT_EQ(edited.out, std::string(changed.begin(), changed.end()));
    EXPECT_EQ(ReadAll(scratch.path("a.aex")), before);
}

TEST_F(StreamsTest, BadInputOnStandardInputIsNamedSo) {
    // No bytes at all and three bytes of text are both reported as a wrong size, not as a read
    // failure.
    WriteAll(scratch.path("empty"), {});
    WriteAll(scratch.path("text"), {'h', 'i', '\n'});
    for (const char* input : {"empty", "text"}) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"show", "-"}, {"set", "-", "SubDecay=1"}, {"diff", "-", "b.aex"}}) {
            const RunResult run = RunFed(args, input);
            EXPECT_EQ(run.exitCode, 2) << input << " " << args[0];
            EXPECT_EQ(run.out, "") << input << " " << args[0];
            EXPECT_EQ(run.err, "kdsp: standard input: File size error!\n") << input << args[0];
        }
    }
    // Standard input can be read through only once, so it cannot serve as both sides of a diff.
    const RunResult both = RunFed({"diff", "-", "-"}, "a.aex");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_THAT(both.err, HasSubstr("only one of A and B can be -"));
}

}  // namespace
}  // namespace kdsp::cli::clitest
