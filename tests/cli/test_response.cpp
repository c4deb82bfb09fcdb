// response: the columns each page's chart draws, its 362 frequencies, the known responses of
// a peak band and a filter, and the red sum curve of the active bands and the filters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/filter_math.h"
#include "core/parameter_image.h"
#include "core/value_scales.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::HasSubstr;

// Runs the response command on presets built in memory and checks the tab-separated table it
// prints. Tests start from the default image, some with a few bytes changed. The fixture saves the
// image, runs the program and uses the cell splitter to turn the printed lines into a header and
// rows of numbers. Values are then looked up by column name and compared with known filter
// results. The last test reads no table and checks how bad arguments are refused.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    return cells;
}

// Columns are found by name, so a test need not know how many bands or filters stand before the
// one it wants. An unknown name fails the test without stopping it and yields 0.0. A row index
// past the end, or a row shorter than its header, throws instead of reading beyond the vector.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
    double at(std::size_t row, const std::string& column) const {
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (header[c] == column) return rows.at(row).at(c);
        }
        ADD_FAILURE() << "no column " << column;
        return 0.0;
    }
};

class ResponseTest : public ::testing::Test {
  protected:
    // Overwrites a.aex on each call, so one test can ask for several pages or images in turn. The
    // checks are EXPECT because ASSERT needs a function returning void. A failed run therefore
    // still returns a table, empty if nothing was printed, and tests that index rows directly
    // assert the row count first.
    Table Response(const ParameterImage& image, const std::string& page,
                   const std::vector<std::string>& extra = {}) {
        WritePreset(scratch.path("a.aex"), image);
        std::vector<std::string> args = {"response", "a.aex", page};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult run = RunKdsp(args, scratch.dir());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto lines = run.outLines();
        Table table;
        if (lines.empty()) return table;
        table.header = Cells(lines[0]);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::vector<double> row;
            // stod also accepts inf and nan, so a response that is no finite number gets through
            // to the isfinite checks. A cell that is no number throws and fails the test.
            for (const std::string& cell : Cells(lines[i])) row.push_back(std::stod(cell));
            EXPECT_EQ(row.size(), table.header.size()) << lines[i];
            table.rows.push_back(row);
        }
        return table;
    }
    ScratchDir scratch;
};

// Builds the expected column names in printed order, with bands counted from 1: Header(3, true,
// true) gives hz, band1, band2, band3, hpf, lpf, sum.
std::vector<std::string> Header(int bands, bool hpf, bool lpf) {
    std::vector<std::string> header = {"hz"};
    for (int b = 1; b <= bands; ++b) header.push_back("band" + std::to_string(b));
    if (hpf) header.push_back("hpf");
    if (lpf) header.push_back("lpf");
    header.push_back("sum");
    return header;
}

TEST_F(ResponseTest, EachPageHasItsBandsAndFilters) {
    struct Case {
        const char* page;
        int bands;
        bool hpf, lpf;
    };
    const Case cases[] = {
        {"mic", 15, true, false},     {"music", 7, false, false}, {"echo", 3, true, true},
        {"reverb", 3, true, true},    {"main", 5, true, false},   {"center", 5, true, true},
        {"surround", 5, true, false}, {"sub", 5, true, true},
    };
    for (const Case& c : cases) {
        // A single frequency is enough here, since only the header is compared.
        const Table table = Response(DefaultImage(), c.page, {"--hz", "1000"});
        EXPECT_EQ(table.header, Header(c.bands, c.hpf, c.lpf)) << c.page;
    }
    // The page name is accepted with a capital letter too.
    EXPECT_EQ(Response(DefaultImage(), "Sub", {"--hz", "100"}).header, Header(5, true, true));
}

TEST_F(ResponseTest, ChartFrequenciesRunFrom20HzTo23kHz) {
    const Table table = Response(DefaultImage(), "music");
    ASSERT_EQ(table.rows.size(), kChartPointCount);
    EXPECT_DOUBLE_EQ(table.rows.front()[0], 20.0);
    // The 360 steps of the frequency scale sit between the two fixed end points, so step i is in
    // row i + 1: step 0 in row 1, step 359 in row 360, and 1 + 360 + 1 makes 362 rows.
    EXPECT_NEAR(table.rows[1][0], FreqIndexToHz(0), 0.0005);
    EXPECT_NEAR(table.rows[1 + kFreqIndex1kHz][0], 1000.0, 0.0005);
    EXPECT_NEAR(table.rows[360][0], 22159.0, 0.0005);
    EXPECT_DOUBLE_EQ(table.rows.back()[0], 23000.0);
}

// In the default image every band is flat and every high-pass is off; only the low-passes
// that stand below the top of the scale shape the sum.
TEST_F(ResponseTest, DefaultImageSumIsFlatWhereNoFilterActs) {
    for (const char* page : {"mic", "music", "main", "center", "surround"}) {
        const Table table = Response(DefaultImage(), page);
        ASSERT_EQ(table.rows.size(), kChartPointCount) << page;
        for (const auto& row : table.rows) {
            // Column 0 is the frequency, so the check starts at 1. Comparing with exactly 0.0
            // still lets a printed minus zero pass, as the two compare equal.
            for (std::size_t c = 1; c < row.size(); ++c) EXPECT_EQ(row[c], 0.0) << page;
        }
    }
    // Subwoofer low-pass: Linkwitz-Riley 24 dB at 250 Hz is -6.02 dB there.
    const Table sub = Response(DefaultImage(), "sub", {"--hz", "250", "--hz", "20"});
    // Rows follow the order of the --hz options, not the size of the frequencies, so row 0 is 250
    // Hz and row 1 is 20 Hz. Linkwitz-Riley 24 dB is two Butterworth 12 dB stages in a row, each
    // -3.01 dB at the cut-off.
    EXPECT_NEAR(sub.at(0, "lpf"), -6.02, 0.005);
    EXPECT_NEAR(sub.at(0, "sum"), -6.02, 0.005);
    EXPECT_NEAR(sub.at(1, "sum"), 0.0, 0.01);
}

// Next to the zeros of the filters (0 Hz for a high-pass, half the sample rate for a
// low-pass) the response is still a number at the ends of the accepted range.
TEST_F(ResponseTest, FiltersGiveNumbersAtTheEndsOfTheRange) {
    ParameterImage image = DefaultImage();
    // The high-pass is off by default, so it needs a cut-off before its column can fall at 1 Hz.
    WriteU16(image, offset::SubHpf + filter_rec::FreqIndex, 100);
    const Table table = Response(image, "sub", {"--hz", "1", "--hz", "23999"});
    ASSERT_EQ(table.rows.size(), 2u);
    for (const char* column : {"hpf", "lpf", "sum"}) {
        EXPECT_TRUE(std::isfinite(table.at(0, column))) << column;
        EXPECT_TRUE(std::isfinite(table.at(1, column))) << column;
    }
    EXPECT_LT(table.at(0, "hpf"), -100.0);
    EXPECT_LT(table.at(1, "lpf"), -100.0);
}

TEST_F(ResponseTest, PeakBandAndBypassedBand) {
    ParameterImage image = DefaultImage();
    // Columns count bands from 1 and offsets from 0, so band4 is firstBand + 3. Gains are stored
    // in tenths of a dB: 120 is +12.0 dB and -60 is -6.0 dB.
    const std::size_t band4 = BandOffset(EqualizerOf(Page::MainOutput).firstBand + 3);
    WriteI16(image, band4 + eq_band::Gain, 120);
    WriteU8(image, band4 + eq_band::QIndex, 19);  // one octave
    const std::size_t band2 = BandOffset(EqualizerOf(Page::MainOutput).firstBand + 1);
    WriteI16(image, band2 + eq_band::Gain, -60);
    WriteU8(image, band2 + eq_band::BandOn, 0);
    const Table table = Response(image, "main", {"--hz", "1000", "--hz", "500"});
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(table.rows[0][0], 1000.0);
    EXPECT_NEAR(table.at(0, "band4"), 12.0, 0.001);
    EXPECT_NEAR(table.at(1, "band4"), 2.51, 0.005);
    // The bypassed band draws its own curve but stays out of the sum.
    EXPECT_LT(table.at(1, "band2"), -0.1);
    // With the other bands flat, any share of the bypassed -6 dB band would pull the sum below
    // band4, most clearly at 500 Hz where that band's own curve is below -0.1 dB.
    EXPECT_NEAR(table.at(0, "sum"), 12.0, 0.001);
    EXPECT_NEAR(table.at(1, "sum"), table.at(1, "band4"), 0.0001);
}

// On a page with every kind of curve the sum is, at every frequency, the active bands plus
// both filters.
TEST_F(ResponseTest, SumAddsActiveBandsAndFilters) {
    ParameterImage image = DefaultImage();
    const auto& eq = EqualizerOf(Page::EchoEffect);
    // In tenths of a dB, so -12, +6 and +9 dB. The third band is bypassed below, and its +9 dB
    // would show in the sum if it were counted.
    const int gains[] = {-120, 60, 90};
    for (std::size_t b = 0; b < eq.bandCount; ++b) {
        WriteI16(image, BandOffset(eq.firstBand + b) + eq_band::Gain, gains[b]);
    }
    WriteU8(image, BandOffset(eq.firstBand + 2) + eq_band::BandOn, 0);
    WriteU8(image, BandOffset(eq.firstBand) + eq_band::BandType, kBandLowShelf);
    WriteU16(image, offset::EchoHpf + filter_rec::FreqIndex, 95);
    WriteU8(image, offset::EchoHpf + filter_rec::FilterType, kFilterBessel);
    WriteU8(image, offset::EchoHpf + filter_rec::Slope, 3);
    WriteU16(image, offset::EchoLpf + filter_rec::FreqIndex, 275);
    const Table table = Response(image, "echo");
    ASSERT_EQ(table.rows.size(), kChartPointCount);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // The addends are read back from printed text and may each carry a rounding error, hence
        // the small tolerance.
        const double expected =
            table.at(r, "band1") + table.at(r, "band2") + table.at(r, "hpf") + table.at(r, "lpf");
        EXPECT_NEAR(table.at(r, "sum"), expected, 0.0003) << table.rows[r][0];
    }
    EXPECT_NEAR(table.at(1 + 275, "lpf"), -3.01, 0.005);  // Butterworth 12 dB at its cut-off
    EXPECT_GT(table.at(1 + 275, "band3"), 0.05);          // bypassed, drawn, not summed
}

TEST_F(ResponseTest, BadPageOrFrequencyIsBadUsage) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    // The preset exists and is valid, so the arguments alone cause the refusal. 23999.9999 is
    // refused although it lies below 24000: the accepted range ends at 23999, which an earlier
    // test uses.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"response", "a.aex", "lobby"},
                                               {"response", "a.aex", "mic", "--hz", "0"},
                                               {"response", "a.aex", "mic", "--hz", "-5"},
                                               {"response", "a.aex", "mic", "--hz", "0.5"},
                                               {"response", "a.aex", "sub", "--hz", "24000"},
                                               {"response", "a.aex", "sub", "--hz", "23999.9999"},
                                               {"response", "a.aex", "mic", "--hz", "24001"},
                                               {"response", "a.aex", "mic", "--hz", "1k"},
                                               {"response", "a.aex"}}) {
        const RunResult run = RunKdsp(args, scratch.dir());
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_EQ(run.errLines().size(), 1u) << run.err;
    }
    // The refusal of an unknown page names pages that would be accepted.
    EXPECT_THAT(RunKdsp({"response", "a.aex", "lobby"}, scratch.dir()).err, HasSubstr("mic"));
}

}  // namespace
}  // namespace kdsp::cli::clitest
