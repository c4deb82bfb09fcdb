// eq import and eq export: the printed fit report, the preset rewritten only when the import
// is accepted, failures on one line naming the file, and export then import through files
// for every page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli_runner.h"
#include "core/parameter_image.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Binary mode keeps each "\n" as written on every platform. The temporary stream closes at the end
// of the statement, so the text is on disk before a command reads it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The bytes are taken unchanged, so the result can be compared exactly with what a command
// printed.
std::string ReadText(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = ReadAll(file);
    return {bytes.begin(), bytes.end()};
}

// Each test starts with a fresh folder whose a.aex holds the default image; tests that need other
// contents overwrite it.
class EqCommandTest : public ::testing::Test {
  protected:
    ScratchDir scratch;
    void SetUp() override { WritePreset(scratch.path("a.aex"), DefaultImage()); }
    RunResult Run(const std::vector<std::string>& args) { return RunKdsp(args, scratch.dir()); }
};

TEST_F(EqCommandTest, ImportSetsTheBandsAndPrintsTheFitReport) {
    WriteText(scratch.path("room.txt"),
              "Preamp: -3.5 dB\n"
              "Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10\n"
              "Filter 2: ON LS Fc 105 Hz Gain 3.0 dB Q 0.71\n");
    const RunResult run = Run({"eq", "import", "a.aex", "Main", "room.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, StartsWith("Fit of room.txt on Main Output, bands 1 to 5:\n"));
    EXPECT_THAT(run.out, HasSubstr("Preamp -3.5 dB is not applied"));
    EXPECT_THAT(run.out, HasSubstr("largest "));
    const ParameterImage image = ReadPresetImage(scratch.path("a.aex"));
    // Band() counts through the bands of all pages. The five Main bands are 28 to 32, so the
    // file's two filters land in 28 and 29.
    const EqBand first = Band(image, 28), second = Band(image, 29);
    // Gains are stored in tenths of a dB, so -4.2 dB becomes -42.
    EXPECT_EQ(first.Gain, -42);
    EXPECT_EQ(first.FreqIndex, 59);  // 62.5 Hz
    EXPECT_EQ(second.BandType, kBandLowShelf);
    // The third Main band has no filter in the file and must end up flat.
    EXPECT_EQ(Band(image, 30).Gain, 0);
}

TEST_F(EqCommandTest, RefusedImportsNameTheFileAndLeaveThePreset) {
    WriteText(scratch.path("many.txt"),
              "Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2\n"
              "Filter 2: ON PK Fc 90 Hz Gain -4.2 dB Q 2\n"
              "Filter 3: ON PK Fc 200 Hz Gain -4.2 dB Q 2\n"
              "Filter 4: ON PK Fc 300 Hz Gain -4.2 dB Q 2\n");
    // Taken before any run and compared after each refusal, so even a partial rewrite of the
    // preset shows.
    const std::vector<uint8_t> before = ReadAll(scratch.path("a.aex"));
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Echo takes three of these peak filters, so the fourth is left over. On Main, bands 2..5 give
    // exactly four places, while 4..6 runs past its last band, 5.
    const Case cases[] = {
        {{"eq", "import", "a.aex", "echo", "many.txt"},
         "kdsp: many.txt: too many filters for Echo (bands 1 to 3, one high-pass, one "
         "low-pass): Filter 4 (line 4) is left over"},
        {{"eq", "import", "a.aex", "main", "many.txt", "--bands", "2..5"},
         ""},  // fits: checked below that it wrote
        {{"eq", "import", "a.aex", "main", "many.txt", "--bands", "4..6"},
         "kdsp: --bands 4..6: Main Output has bands 1 to 5"},
        {{"eq", "import", "a.aex", "main", "many.txt", "--bands", "two"},
         "kdsp: --bands two is not FIRST..LAST (1..5)"},
        {{"eq", "import", "a.aex", "main", "missing.txt"}, "kdsp: Can't read missing.txt"},
        {{"eq", "import", "b.aex", "main", "many.txt"}, "kdsp: Can't read b.aex"},
    };
    for (const Case& c : cases) {
        // An empty line marks the import that is accepted. It has to wait until the loop is done,
        // because it rewrites a.aex and the later comparisons with the earlier bytes would fail.
        if (c.line.empty()) continue;
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_EQ(run.errLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadAll(scratch.path("a.aex")), before) << c.line;
    }
    // The index ties this to the accepted case's place in the table; a case inserted before it
    // means changing the index.
    const RunResult fits = Run(cases[1].args);
    ASSERT_EQ(fits.exitCode, 0) << fits.err;
    const ParameterImage image = ReadPresetImage(scratch.path("a.aex"));
    // Page band 1 is index 28, outside 2..5, so it keeps its gain of 0. The four filters fill 29
    // to 32, of which the first and last are checked.
    EXPECT_EQ(Band(image, 28).Gain, 0);
    EXPECT_EQ(Band(image, 29).Gain, -42);
    EXPECT_EQ(Band(image, 32).Gain, -42);
}

TEST_F(EqCommandTest, ExportToAFileIsWhatItPrints) {
    const RunResult printed = Run({"eq", "export", "a.aex", "sub"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_THAT(printed.out, HasSubstr("Filter 1: ON PK Fc 125 Hz Gain 0.0 dB Q 2.871\n"));
    EXPECT_THAT(
        printed.out,
        HasSubstr(
            "Filter 6: ON LPQ Fc 250 Hz Q 0.707107\nFilter 7: ON LPQ Fc 250 Hz Q 0.707107\n"));
    // With -o the text goes to the file alone: standard output stays empty, and the file must
    // match the printed form byte for byte.
    const RunResult written = Run({"eq", "export", "a.aex", "sub", "-o", "sub.txt"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadText(scratch.path("sub.txt")), printed.out);
    // The folder "none" does not exist. The export must fail and give the path as it was typed,
    // not create the folder.
    const RunResult noFolder = Run({"eq", "export", "a.aex", "sub", "-o", "none/sub.txt"});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_THAT(noFolder.err, HasSubstr("none/sub.txt"));
}

// A chart's page is named by its short name or by any name show --page takes for it.
TEST_F(EqCommandTest, PagesAreNamedAsShowNamesThem) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    const struct {
        const char* name;
        const char* same;  // the short name it stands for; null: refused
    } cases[] = {{"main-output", "main"}, {"Subwoofer Output", "sub"}, {"surr", "surround"},
                 {"MIC-EQ", "mic"},       {"main-page", nullptr},     {"bogus", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = Run({"eq", "export", "a.aex", c.name});
        // A refused name must be repeated in the error. "main-page" is refused although
        // "main-output" is taken, so a known first word is not enough.
        if (c.same == nullptr) {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_THAT(run.err, HasSubstr(c.name));
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The export under the short name serves as the expected text, so this test does not
        // depend on the export's format.
        EXPECT_EQ(run.out, Run({"eq", "export", "a.aex", c.same}).out);
    }
}

TEST_F(EqCommandTest, ExportThenImportKeepsThePresetForEveryPage) {
    ParameterImage image = DefaultImage();
    for (std::size_t b = 0; b < kBandCount; ++b) {
        // Gains climb by 0.6 dB per band from -20.0 dB, so bands put back in the wrong place show
        // up. The sum is done in unsigned std::size_t and wraps for the low bands; the cast to
        // int16_t brings back the negative value, -200 for band 0.
        WriteI16(image, BandOffset(b) + eq_band::Gain, static_cast<int16_t>(-200 + 6 * b));
        WriteU8(image, BandOffset(b) + eq_band::QIndex, static_cast<uint8_t>(b));
        // Bands 2, 7, 12 and so on are switched off, so the off state has to survive the text form
        // too.
        WriteU8(image, BandOffset(b) + eq_band::BandOn, b % 5 == 2 ? 0 : 1);
    }
    WritePreset(scratch.path("a.aex"), image);
    for (const char* page :
         {"mic", "music", "echo", "reverb", "main", "center", "sub", "surround"}) {
        // eq.txt is overwritten for each page, while a.aex carries over from one page to the next.
        ASSERT_EQ(Run({"eq", "export", "a.aex", page, "-o", "eq.txt"}).exitCode, 0) << page;
        const RunResult run = Run({"eq", "import", "a.aex", page, "eq.txt"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, Not(HasSubstr("Skipped"))) << page;
        // The whole image is compared, not just the page: an import must restore its own bands
        // exactly and leave the rest alone.
        EXPECT_EQ(ReadPresetImage(scratch.path("a.aex")), image) << page;
    }
}

}  // namespace
}  // namespace kdsp::cli::clitest
