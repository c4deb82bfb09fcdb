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
    EXPECT_EQ(RunKdsp({"set", "--help"}, scratch.dir()).exitCode, 0);
}

TEST_F(UsageTest, VersionIsTheBuildsProjectVersion) {
    const RunResult run = RunKdsp({"--version"}, scratch.dir());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("kdsp ") + kdsp::kVersion + "\n");
    EXPECT_STRNE(kdsp::kVersion, "");
}

TEST_F(UsageTest, BadUsageExitsTwoWithOneLine) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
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
        const std::string label = args.empty() ? "(none)" : args[0];
        EXPECT_EQ(run.exitCode, 2) << label;
        EXPECT_EQ(run.out, "") << label;
        EXPECT_EQ(run.errLines().size(), 1u) << run.err;
    }
}

TEST_F(UsageTest, NewWritesTheDefaultImageAndRefusesToReplace) {
    const auto expected = EncodePresetFile(DefaultImage());
    const RunResult run = RunKdsp({"new", "fresh.aex"}, scratch.dir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadAll(scratch.path("fresh.aex")),
              std::vector<uint8_t>(expected.begin(), expected.end()));

    WriteAll(scratch.path("old.aex"), {1, 2, 3});
    const RunResult refused = RunKdsp({"new", "old.aex"}, scratch.dir());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err, HasSubstr("old.aex"));
    EXPECT_EQ(ReadAll(scratch.path("old.aex")), (std::vector<uint8_t>{1, 2, 3}));

    EXPECT_EQ(RunKdsp({"new", "--force", "old.aex"}, scratch.dir()).exitCode, 0);
    EXPECT_EQ(ReadAll(scratch.path("old.aex")),
              std::vector<uint8_t>(expected.begin(), expected.end()));

    const RunResult noFolder = RunKdsp({"new", "no/such/dir/x.aex"}, scratch.dir());
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_EQ(noFolder.errLines().size(), 1u);
}

}  // namespace
}  // namespace kdsp::cli::clitest
