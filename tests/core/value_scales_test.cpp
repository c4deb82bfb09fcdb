/*
 * Pins the conversions between stored parameter steps and the physical values and texts shown for
 * them. Frequency indices are checked in both directions, to hertz and back, since the reverse
 * search must land on the index it came from. The formatter tests fix the exact text, padding
 * included, and what comes back for steps outside the tables.
 */
#include "core/value_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kdsp {
namespace {

struct ScaleRow {
    uint16_t index;
    double hz;
    const char* label;
};

// There are 36 steps to an octave around index 203, which is 1000 Hz: index 215 is a third of an
// octave up, 1000 * 2^(12/36) = 1259.92. Labels below 1 kHz are cut off (980.93 gives 980), while
// those from 1 kHz on are rounded (1019.44 gives 1K02).
TEST(FrequencyScale, TellingRows) {
    const ScaleRow rows[] = {
        {0, 20.069, "20.0"},     {1, 20.459, "20.4"},     {36, 40.138, "40.1"},
        {94, 122.62, " 122"},    {95, 125, " 125"},       {131, 250, " 250"},
        {167, 500, " 500"},      {202, 980.93, " 980"},   {203, 1000, "1K00"},
        {204, 1019.44, "1K02"},  {215, 1259.92, "1K26"},  {239, 2000, "2K00"},
        {275, 4000, "4K00"},     {311, 8000, "8K00"},     {322, 9887.16, "9K89"},
        {323, 10079.37, "10K1"}, {330, 11533.65, "11K5"}, {347, 16000, "16K0"},
        {357, 19397.22, "19K4"}, {359, 22159, "22K2"},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(FreqIndexToHz(r.index), r.hz, 0.005) << r.index;  // as printed, 2 decimals
        EXPECT_EQ(FormatFreqLabel(r.index), r.label) << r.index;
    }
}

// The octave rule would give about 20159 Hz at index 359, but the top step is set to 22159. Larger
// indices stay at that value.
TEST(FrequencyScale, OctavePointsAreExactAndTopIsFixed) {
    EXPECT_EQ(FreqIndexToHz(203), 1000.0f);
    EXPECT_EQ(FreqIndexToHz(275), 4000.0f);
    EXPECT_EQ(FreqIndexToHz(359), 22159.0f);
    EXPECT_EQ(FreqIndexToHz(0xFFFF), 22159.0f);
    for (uint16_t i = 1; i < kFreqIndexCount; ++i) {
        EXPECT_LT(FreqIndexToHz(i - 1), FreqIndexToHz(i)) << i;
    }
}

// Index 0 lies just under 20.069 Hz, so 20.069 already moves on to index 1. Frequencies outside
// the scale go to its nearest end.
TEST(FrequencyScale, HzToIndexIsTheSmallestIndexAtOrAbove) {
    const std::pair<float, int> cases[] = {
        {1000.0f, 203}, {1000.5f, 204}, {30000.0f, 359}, {5.0f, 0},
        {20.068f, 0},   {20.069f, 1},   {22159.0f, 359}, {19397.23f, 358},
    };
    for (const auto& [hz, index] : cases) EXPECT_EQ(HzToFreqIndex(hz), index) << hz;
    for (uint16_t i = 0; i < kFreqIndexCount; ++i) EXPECT_EQ(HzToFreqIndex(FreqIndexToHz(i)), i);
}

TEST(FrequencyScale, OmegaAndQ) {
    // Radians per sample at 48 kHz: 2 * pi * 1000 / 48000.
    EXPECT_NEAR(FreqIndexToOmega(203), 2 * std::numbers::pi / 48, 1e-6);
    EXPECT_NEAR(BandwidthToQ(100), std::sqrt(2.0), 1e-5);  // one octave
    // The argument is hundredths of an octave, and Q = sqrt(2^N) / (2^N - 1), so N = 3 gives
    // sqrt(8) / 7.
    EXPECT_NEAR(BandwidthToQ(300), std::sqrt(8.0) / 7.0, 1e-5);
}

TEST(Formatters, GainAndBandwidthWithBothSeparators) {
    // Gains are in tenths. For -5 the whole part is 0, which has no sign of its own, so the minus
    // must be kept separately.
    const std::tuple<int, char, const char*> gains[] = {
        {-240, '.', "-24.0"}, {-5, '.', "-0.5"}, {0, '.', "+0.0"},
        {120, '.', "+12.0"},  {-5, ',', "-0,5"}, {65, ',', "+6,5"},
    };
    for (const auto& [v, sep, text] : gains) EXPECT_EQ(FormatGain(v, sep), text) << v;
    // Step v stands for (v + 1) * 0.05, so 19 gives 1.00.
    const std::tuple<int, char, const char*> widths[] = {
        {0, '.', "0.05"}, {19, '.', "1.00"}, {59, '.', "3.00"}, {2, '.', "0.15"}, {19, ',', "1,00"},
    };
    for (const auto& [v, sep, text] : widths) EXPECT_EQ(FormatBandwidth(v, sep), text) << v;
}

// Each filter is off at the end of the scale where it would cut least: the lowest index for HPF,
// the highest for LPF.
TEST(Formatters, FilterOffPositions) {
    EXPECT_EQ(FormatHpfFreq(0), "OFF");
    EXPECT_EQ(FormatHpfFreq(359), "22K2");
    EXPECT_EQ(FormatLpfFreq(359), "OFF");
    EXPECT_EQ(FormatLpfFreq(0), "20.0");
    EXPECT_EQ(FormatInteger(-21), "-21");
}

TEST(Formatters, EveryLabelIsFourCharacters) {
    for (int i = 0; i < kFreqIndexCount; ++i) EXPECT_EQ(FormatFreqLabel(i).size(), 4u) << i;
    EXPECT_EQ(FormatFreqLabel(400), "22K2");
    EXPECT_EQ(FormatFreqLabel(-1), " 159");  // 0xFFFF read as signed: below-1-kHz digits
}

TEST(Formatters, TablesAndStepsOutsideThem) {
    const char* attack[] = {"1ms", "2ms", "5ms", "10ms", "20ms", "50ms", " 100"};
    const char* release[] = {" 2X", " 4X", " 8X", "16X", "32X"};
    const char* ratio[] = {"1:1  ", "1:1.5", "1:2  ", "1:3  ", "1:4  ", "1:5  ",
                           "1:6  ", "1:8  ", "1:10 ", "1:13 ", "1:16 ", "1:INF"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(FormatAttackTime(i), attack[i]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FormatReleaseTime(i), release[i]);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(FormatRatio(i), ratio[i]);
    EXPECT_EQ(FormatAttackTime(7), "");
    EXPECT_EQ(FormatReleaseTime(-1), "");
    EXPECT_EQ(FormatRatio(127), "");
}

// The point in "10.5" is at position 2, so n = 2 misses it and n = 3 reaches it. The search also
// stops at a null character, even inside n.
TEST(LocalizeDecimalPoint, ReplacesOnlyTheFirstPointWithinN) {
    EXPECT_EQ(LocalizeDecimalPoint("1.2.3", 9, ','), "1,2.3");
    EXPECT_EQ(LocalizeDecimalPoint("10.5", 2, ','), "10.5");
    EXPECT_EQ(LocalizeDecimalPoint("10.5", 3, ','), "10,5");
    EXPECT_EQ(LocalizeDecimalPoint("10.5", 9, '.'), "10.5");
    EXPECT_EQ(LocalizeDecimalPoint(std::string("1\0.5", 4), 9, ','), std::string("1\0.5", 4));
}

}  // namespace
}  // namespace kdsp
