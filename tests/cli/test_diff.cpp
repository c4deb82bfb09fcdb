// diff: one line per differing value with both values and texts; the exit status tells
// equal (0) from different (1) from unreadable (2).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Presets go into the scratch folder through scratch.path(), and the command is then given bare
// file names together with scratch.dir().
class DiffTest : public ::testing::Test {
  protected:
    ScratchDir scratch;
};

TEST_F(DiffTest, EqualImagesExitZeroSilently) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    WritePreset(scratch.path("b.aex"), DefaultImage());
    const RunResult run = RunKdsp({"diff", "a.aex", "b.aex"}, scratch.dir());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(DiffTest, DifferencesAreListedInImageOrder) {
    ParameterImage b = DefaultImage();
    // Only bit 7 changes: the low seven bits keep the level 50, so raw 50 becomes 178 while the
    // text goes from "50 on" to "50 off".
    WriteU8(b, offset::MixMainMic, 0x80 + 50);
    // Index 2 is the third band, reached by skipping two records of eq_band::kSize. Gain counts
    // tenths of a dB, so -55 must read as -5.5.
    WriteI16(b, offset::MicEq + 2 * eq_band::kSize + eq_band::Gain, -55);
    WriteU8(b, offset::SubLpf + filter_rec::Slope, 1);
    WriteU8(b, offset::Reserved661 + 1, 5);
    // The raw value falls from 196 to 146 while the text rises from 0 to 50, so a text that merely
    // echoed the raw number would fail.
    WriteU16(b, offset::EchoDelayB, 146);
    WriteU16(b, offset::Checksum, 0x2FF5);
    WritePreset(scratch.path("a.aex"), DefaultImage());
    WritePreset(scratch.path("b.aex"), b);
    const RunResult run = RunKdsp({"diff", "a.aex", "b.aex"}, scratch.dir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    // ElementsAre fixes both order and count, so a line for an untouched value fails as surely as
    // a missing one.
    EXPECT_THAT(run.outLines(),
                ElementsAre("MixMainMic: 50 (50 on) -> 178 (50 off)",
                            "MicEq[2].Gain: 0 (+0.0) -> -55 (-5.5)",
                            "SubLpf.Slope: 2 (24dB) -> 1 (18dB)", "Reserved661[1]: 0x00 -> 0x05",
                            "EchoDelayB: 196 (Delay L-R 0) -> 146 (Delay L-R 50)",
                            "Checksum: 0x0000 -> 0x2FF5"));
}

// The JSON form names each differing field once, both sides as show --json gives a field,
// in image order; equal files give an empty object.
TEST_F(DiffTest, JsonListsBothSidesOfEachDifference) {
    ParameterImage b = DefaultImage();
    WriteI16(b, offset::MicEq + 2 * eq_band::kSize + eq_band::Gain, -55);
    // Written after the MicEq gain but expected before it, which shows that the output order comes
    // from the image and not from the edits.
    WriteU8(b, offset::MusicInput, 4);
    WriteU8(b, offset::Reserved661 + 1, 5);
    WritePreset(scratch.path("a.aex"), DefaultImage());
    WritePreset(scratch.path("b.aex"), b);
    const RunResult run = RunKdsp({"diff", "--json", "a.aex", "b.aex"}, scratch.dir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    // ordered_json keeps the keys as they stood in the text; the plain json type would sort them
    // and hide a wrong order.
    const auto doc = nlohmann::ordered_json::parse(run.out);
    const nlohmann::ordered_json expected = {
        {"MusicInput",
         {{"a", {{"value", 2}, {"text", "DVD"}}}, {"b", {{"value", 4}, {"text", "OPT"}}}}},
        {"MicEq[2].Gain",
         {{"a", {{"value", 0}, {"text", "+0.0"}, {"db", 0.0}}},
          {"b", {{"value", -55}, {"text", "-5.5"}, {"db", -5.5}}}}},
        {"Reserved661[1]",
         {{"a", {{"value", 0}, {"text", "0x00"}}}, {"b", {{"value", 5}, {"text", "0x05"}}}}},
    };
    // Comparing the dumped text makes key order count at each level, and tells 0.0 from 0, which
    // the library's == treats as equal.
    EXPECT_EQ(doc.dump(), expected.dump());

    const RunResult same = RunKdsp({"diff", "--json", "a.aex", "a.aex"}, scratch.dir());
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "{}\n");
}

TEST_F(DiffTest, UnreadableFileExitsTwo) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    const auto bytes = EncodePresetFile(DefaultImage());
    // One byte less than a full preset file. The last case in the loop has no second file at all
    // and must end with the same status.
    WriteAll(scratch.path("short.aex"), {bytes.begin(), bytes.end() - 1});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"diff", "a.aex", "short.aex"}, {"diff", "nothere.aex", "a.aex"}, {"diff", "a.aex"}}) {
        const RunResult run = RunKdsp(args, scratch.dir());
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errLines().size(), 1u) << run.err;
    }
    // The loop only counts error lines; this checks that the line names the bad file, here the
    // second argument.
    EXPECT_THAT(RunKdsp({"diff", "a.aex", "short.aex"}, scratch.dir()).err, HasSubstr("short.aex"));
}

}  // namespace
}  // namespace kdsp::cli::clitest
