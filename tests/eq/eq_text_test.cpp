// Reading filter texts: every type and its spellings, Q against BW Oct, shelf slopes, the
// preamp, comments, line ends, and the lines that are skipped with their reasons.
#include "eq/eq_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kdsp::eq {
namespace {

using ::testing::HasSubstr;

// Runs single lines and short texts through ParseEqText and checks the three things it returns:
// the filters, the skipped lines with reasons, and the summed preamp. One table holds lines that
// must give exactly one filter, a second holds lines that must give none and be listed instead.
// Bandwidths and shelf slopes are compared after CookbookQ has turned them into a Q, so different
// spellings of one shape share one expected number. The remaining tests cover line counting, empty
// input and the octave conversion.
struct FilterCase {
    const char* line;
    TextType type;
    bool on;
    double hz;
    double gainDb;
    double cookbookQ;
};

class FilterLines : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterLines, ReadAsOneFilter) {
    const FilterCase& c = GetParam();
    const EqText text = ParseEqText(c.line);
    // Stops here if the line was skipped, since the code below reads the first filter. The
    // streamed reason is evaluated only on failure, when there is a skipped line to read.
    ASSERT_TRUE(text.skipped.empty()) << text.skipped.front().reason;
    ASSERT_EQ(text.filters.size(), 1u);
    const TextFilter& f = text.filters.front();
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.on, c.on);
    EXPECT_DOUBLE_EQ(f.hz, c.hz);
    EXPECT_DOUBLE_EQ(f.gainDb, c.gainDb);
    // The table's Q values are written to about five decimals, so the tolerance is 1e-4.
    EXPECT_NEAR(CookbookQ(f), c.cookbookQ, 1e-4);
    EXPECT_EQ(f.line, 1);
}

// Q of one octave is sqrt 2; a shelf of slope S = 1 has Q 1/sqrt 2 at any gain; S = 0.5 at
// 6 dB gives 1/sqrt((A + 1/A) + 2) with A = 10^(6/40).
const double kShelfHalfSlopeQ = 1.0 / std::sqrt((std::pow(10.0, 0.15) + std::pow(10.0, -0.15)) + 2);

// Bandwidth N becomes Q = sqrt(2^N) / (2^N - 1): two octaves give 2 / 3. A shelf marked 12dB has
// slope 1 and Q 0.70711; one marked 6 dB must equal S 0.5, about 0.4926 at 6 dB gain. Types
// without a gain read as 0 dB, and passes without a Q as 0.70711. Case, spaces around the number,
// a missing number, missing units and a trailing comment must not change the result.
INSTANTIATE_TEST_SUITE_P(
    EveryType, FilterLines,
    ::testing::Values(
        FilterCase{"Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10", TextType::Peak, true, 63, -4.2,
                   2.1},
        FilterCase{"filter 2: on pk fc 63 hz gain -4.2 db q 2.10", TextType::Peak, true, 63, -4.2,
                   2.1},
        FilterCase{"Filter: ON PEQ Fc 1000 Hz Gain +3 dB BW Oct 1", TextType::Peak, true, 1000, 3,
                   std::sqrt(2.0)},
        FilterCase{"Filter 4: OFF PK Fc 1000 Hz Gain 0.0 dB Q 1.00", TextType::Peak, false, 1000, 0,
                   1.0},
        FilterCase{"Filter 5:ON PK Fc 2500 Hz Gain -1.5 dB BW Oct 0.5", TextType::Peak, true, 2500,
                   -1.5, 2.87097},
        FilterCase{"  Filter 6 : ON PK Fc 250 Gain 2 Q 4  ", TextType::Peak, true, 250, 2, 4},
        FilterCase{"Filter 7: ON LS Fc 105 Hz Gain 3.0 dB", TextType::LowShelf, true, 105, 3,
                   0.70711},
        FilterCase{"Filter 8: ON LSC Fc 105 Hz Gain 3.0 dB Q 0.9", TextType::LowShelf, true, 105, 3,
                   0.9},
        FilterCase{"Filter 9: ON LS 12dB Fc 300 Hz Gain 6 dB", TextType::LowShelf, true, 300, 6,
                   0.70711},
        FilterCase{"Filter 10: ON HS 6 dB Fc 3000 Hz Gain 6 dB", TextType::HighShelf, true, 3000, 6,
                   kShelfHalfSlopeQ},
        FilterCase{"Filter 11: ON HSC Fc 8000 Hz Gain -2.0 dB", TextType::HighShelf, true, 8000, -2,
                   0.70711},
        FilterCase{"Filter 12: ON HS Fc 3000 Hz Gain 6 dB S 0.5", TextType::HighShelf, true, 3000,
                   6, kShelfHalfSlopeQ},
        FilterCase{"Filter 13: ON HP Fc 80 Hz", TextType::HighPass, true, 80, 0, 0.70711},
        FilterCase{"Filter 14: ON HPQ Fc 80 Hz Q 0.5", TextType::HighPass, true, 80, 0, 0.5},
        FilterCase{"Filter 15: ON LP Fc 120 Hz", TextType::LowPass, true, 120, 0, 0.70711},
        FilterCase{"Filter 16: ON LPQ Fc 120 Hz Q 1.2", TextType::LowPass, true, 120, 0, 1.2},
        FilterCase{"Filter 17: ON NO Fc 60 Hz Q 10", TextType::Notch, true, 60, 0, 10},
        FilterCase{"Filter 18: ON BP Fc 60 Hz Q 2", TextType::BandPass, true, 60, 0, 2},
        FilterCase{"Filter 19: ON AP Fc 60 Hz BW Oct 2", TextType::AllPass, true, 60, 0, 2.0 / 3.0},
        FilterCase{"Filter 20: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10 # from REW", TextType::Peak, true,
                   63, -4.2, 2.1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A line that cannot be read, and a part of the reason it must be listed with.
struct SkipCase {
    const char* line;
    const char* reason;
};

class SkippedLines : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkippedLines, ListedWithTheirReason) {
    const SkipCase& c = GetParam();
    // The comment in front makes the tested line number 2, which shows that comments count as
    // lines but are not listed themselves.
    const EqText text = ParseEqText(std::string("# header\n") + c.line + "\n");
    EXPECT_TRUE(text.filters.empty());
    ASSERT_EQ(text.skipped.size(), 1u);
    EXPECT_EQ(text.skipped[0].line, 2);
    EXPECT_EQ(text.skipped[0].text, c.line);
    EXPECT_THAT(text.skipped[0].reason, HasSubstr(c.reason));
}

// The reason depends on how far the line was understood. "Filter Settings file" starts with the
// right word but is no filter line, while "Filter 1 ON" is taken for one that lacks its colon.
// "1e3" is refused although many number parsers accept it, and 63,5 gets a reason of its own
// instead of being read as 63.
INSTANTIATE_TEST_SUITE_P(
    Garbage, SkippedLines,
    ::testing::Values(SkipCase{"Room EQ V5.20", "not a filter or preamp line"},
                      SkipCase{"Filter Settings file", "not a filter or preamp line"},
                      SkipCase{"Filter 1: ON PK Fc 63,5 Hz Gain -4.2 dB Q 2.10", "decimal comma"},
                      SkipCase{"Filter 1: ON PK Fc 63 Hz Gain -4,2 dB Q 2.10", "decimal comma"},
                      SkipCase{"Filter 1: ON XYZ Fc 63 Hz Gain -4.2 dB",
                               "unknown filter type \"XYZ\""},
                      SkipCase{"Filter 1: MAYBE PK Fc 63 Hz Gain -4.2 dB Q 2", "ON or OFF"},
                      SkipCase{"Filter 1: ON PK Fc 63 Hz Gain -4.2 dB", "no Q or bandwidth"},
                      SkipCase{"Filter 1: ON PK Gain -4.2 dB Q 2", "no frequency"},
                      SkipCase{"Filter 1: ON LS Fc 100 Hz", "no gain"},
                      SkipCase{"Filter 1: ON PK Fc 30000 Hz Gain 1 dB Q 2", "frequency outside"},
                      SkipCase{"Filter 1: ON PK Fc 0 Hz Gain 1 dB Q 2", "frequency outside"},
                      SkipCase{"Filter 1: ON PK Fc abc Hz Gain 1 dB Q 2", "is not a number"},
                      SkipCase{"Filter 1: ON PK Fc 1e3 Hz Gain 1 dB Q 2", "is not a number"},
                      SkipCase{"Filter 1: ON PK Fc 100 Hz Gain 1 dB Q -2", "Q must be above 0"},
                      SkipCase{"Filter 1: ON PK Fc 100 Hz Gain 1 dB BW 50 Hz", "BW Oct"},
                      SkipCase{"Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 2 T 3", "unknown parameter"},
                      SkipCase{"Filter 1: ON PK Fc", "ends before its frequency"},
                      SkipCase{"Filter 1 ON PK Fc 100 Hz Gain 1 dB Q 2", "colon"},
                      SkipCase{"Preamp -3 dB", "colon"},
                      SkipCase{"Preamp: -3 dB extra", "more than a gain"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EqText, PreampLinesAddUpAndCommentsBlankLinesAndUnusedSlotsAreNotListed) {
    const EqText text = ParseEqText(
        "# Room correction\r\n"
        "\r\n"
        "Preamp: -3.5 dB\r\n"
        "Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10\r\n"
        "preamp: -1 db\r"
        "Filter 2: OFF None\n"
        "Filter 3: ON PK Fc 100 Hz Gain 1 dB Q 1");
    EXPECT_TRUE(text.hasPreamp);
    // Both preamp lines count, -3.5 and -1, whatever their case and wherever they stand in the
    // text.
    EXPECT_DOUBLE_EQ(text.preampDb, -4.5);
    EXPECT_TRUE(text.skipped.empty());
    // "OFF None" is an unused slot: neither a filter nor a skipped line.
    ASSERT_EQ(text.filters.size(), 2u);
    EXPECT_EQ(text.filters[0].line, 4);
    EXPECT_EQ(text.filters[0].label, "Filter 1");
    // A bare CR ends a line too, so the unused slot is line 6 and the last filter line 7.
    EXPECT_EQ(text.filters[1].line, 7);
}

// Empty input must not turn into one blank line that is listed as skipped.
TEST(EqText, EmptyTextHasNothing) {
    const EqText text = ParseEqText("");
    EXPECT_FALSE(text.hasPreamp);
    EXPECT_TRUE(text.filters.empty());
    EXPECT_TRUE(text.skipped.empty());
}

// Converting there and back shows only that the two functions are inverses, which a wrong pair
// could be too. The last check ties them to a known value, one octave being Q sqrt 2.
TEST(EqText, OctavesAndQConvertBothWays) {
    for (const double octaves : {0.05, 0.5, 1.0, 2.0, 3.0}) {
        EXPECT_NEAR(QToOctaves(OctavesToQ(octaves)), octaves, 1e-12) << octaves;
    }
    EXPECT_NEAR(OctavesToQ(1.0), std::sqrt(2.0), 1e-12);
}

}  // namespace
}  // namespace kdsp::eq
