// The command line itself: help, bad usage, and new.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"
#include "core/version.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::HasSubstr;

class UsageTest : public ::testing::Test {
  protected:
    ScratchDir scratch;
};

TEST_F(UsageTest, HelpListsTheCommands) {
    const RunResult run = RunKdsp({"--help"}, scratch.dir());
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : {"new", "show", "set", "diff", "response", "--simulate", "--trace"}) {
        EXPECT_THAT(run.out, HasSubstr(word));
    }
    // Only the exit code matters here; the content of a command's own help is checked in
    // HelpCommandExplainsKdspOrOneCommand.
    EXPECT_EQ(RunKdsp({"set", "--help"}, scratch.dir()).exitCode, 0);
}

TEST_F(UsageTest, VersionIsTheBuildsProjectVersion) {
    const RunResult run = RunKdsp({"--version"}, scratch.dir());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("kdsp ") + kdsp::kVersion + "\n");
    // Without this, an empty version string would pass the comparison above as "kdsp " and a
    // newline.
    EXPECT_STRNE(kdsp::kVersion, "");
}

TEST_F(UsageTest, BadUsageExitsTwoWithOneLine) {
    // The preset exists and is valid, so the refusals below come from the command line and not
    // from a missing file.
    WritePreset(scratch.path("a.aex"), DefaultImage());
    // Includes no arguments at all, a missing FILE, one file too many, an unknown option on either
    // side of the command, and set without an assignment.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"show"},
        {"show", "a.aex", "b.aex"},
        {"show", "--nope", "a.aex"},
        {"--nope", "show", "a.aex"},
        {"set", "a.aex"},
        {"new"},
    };
    for (const auto& args : cases) {
        const RunResult run = RunKdsp(args, scratch.dir());
        // args[0] must not be touched for the empty command line.
        const std::string label = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(run.exitCode, 2) << label;
        EXPECT_EQ(run.out, "") << label;
        EXPECT_EQ(run.errLines().size(), 1u) << run.err;
    }
}

// The help command and the --help option must lead to the same text.
TEST_F(UsageTest, HelpCommandExplainsKdspOrOneCommand) {
    const RunResult all = RunKdsp({"help"}, scratch.dir());
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.out, RunKdsp({"--help"}, scratch.dir()).out);

    const RunResult show = RunKdsp({"help", "show"}, scratch.dir());
    EXPECT_EQ(show.exitCode, 0);
    EXPECT_THAT(show.out, HasSubstr("Usage: kdsp show"));
    EXPECT_THAT(RunKdsp({"show", "--help"}, scratch.dir()).out, HasSubstr("FILE"));
}

// Slips of the fingers: one line naming what was not understood and the nearest real name.
TEST_F(UsageTest, UnknownNamesSuggestTheNearestOne) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // A name close to a real one gets a suggestion; one that is close to nothing, such as
    // frobnicate, gets a pointer to --help. In the second row --trace takes t.log as its value, so
    // the command is the word after it. set wants the exact case: it refuses miceq[2].gain and
    // suggests the proper spelling, although show accepts such a name. Errors about a field in set
    // also name the file.
    const std::vector<Case> cases = {
        {{"shw", "a.aex"}, "kdsp: unknown command 'shw' (did you mean 'show'?)"},
        {{"--trace", "t.log", "raed", "0", "x.aex"},
         "kdsp: unknown command 'raed' (did you mean 'read'?)"},
        {{"frobnicate"}, "kdsp: unknown command 'frobnicate' (see kdsp --help)"},
        {{"help", "wirte"}, "kdsp: unknown command 'wirte' (did you mean 'write'?)"},
        {{"show"}, "kdsp: FILE is required (see kdsp show --help)"},
        {{"set", "a.aex", "EchoDelya=3"},
         "kdsp: a.aex: unknown field 'EchoDelya' (did you mean 'EchoDelay'?)"},
        {{"set", "a.aex", "miceq[2].gain=3"},
         "kdsp: a.aex: unknown field 'miceq[2].gain' (did you mean 'MicEq[2].Gain'?)"},
        {{"set", "a.aex", "Zzzz=1"}, "kdsp: a.aex: unknown field 'Zzzz'"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunKdsp(c.args, scratch.dir());
        EXPECT_EQ(run.exitCode, 2) << c.line;
        // Comparing with a one-element list checks the wording and that nothing else is on stderr.
        EXPECT_EQ(run.errLines(), std::vector<std::string>{c.line});
    }
}

// Goes through the three outcomes of new: a free name, a name already taken, and a folder that
// does not exist.
TEST_F(UsageTest, NewWritesTheDefaultImageAndRefusesToReplace) {
    const auto expected = EncodePresetFile(DefaultImage());
    const RunResult run = RunKdsp({"new", "fresh.aex"}, scratch.dir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadAll(scratch.path("fresh.aex")),
              std::vector<uint8_t>(expected.begin(), expected.end()));

    // Three bytes that are no preset: new must refuse because the file exists, whatever it holds.
    WriteAll(scratch.path("old.aex"), {1, 2, 3});
    const RunResult refused = RunKdsp({"new", "old.aex"}, scratch.dir());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err, HasSubstr("old.aex"));
    EXPECT_EQ(ReadAll(scratch.path("old.aex")), (std::vector<uint8_t>{1, 2, 3}));

    EXPECT_EQ(RunKdsp({"new", "--force", "old.aex"}, scratch.dir()).exitCode, 0);
    // The comparison covers the complete file, so --force has to replace the old content and not
    // write into part of it.
    EXPECT_EQ(ReadAll(scratch.path("old.aex")),
              std::vector<uint8_t>(expected.begin(), expected.end()));

    // Missing parent folders are an error; new does not create them.
    const RunResult noFolder = RunKdsp({"new", "no/such/dir/x.aex"}, scratch.dir());
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_EQ(noFolder.errLines().size(), 1u);
}

}  // namespace
}  // namespace kdsp::cli::clitest
