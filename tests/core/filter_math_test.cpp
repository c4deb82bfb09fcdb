/*
 * Checks the filter arithmetic behind the response curves. An EqBand becomes one Biquad and a
 * Filter becomes a cascade of two or four; ResponseDb gives their level at one frequency, and
 * ResponseCurveDb gives it at the chart's frequencies. Expected levels come from known properties
 * of each filter shape, such as its level at the cut-off. The rest feeds in flat settings and
 * out-of-range values, which must give defined, finite results.
 */
#include "core/filter_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/value_scales.h"

namespace kdsp {
namespace {

// Bandwidth steps are 0.05 octave apart and start at 0.05, so step 19 is 20 * 0.05 = 1 octave.
constexpr uint8_t kOneOctaveStep = 19;

float BandDb(const EqBand& band, float hz) {
    const Biquad q = BandCoefficients(band);
    return ResponseDb(&q, 1, hz);
}

float FilterDb(const Filter& filter, float hz) {
    return ResponseDb(FilterSections(filter).view(), hz);
}

// Compared exactly and not within a tolerance: a band with no gain must be the identity section,
// whatever its type, the unknown type 7 included, and so draw a perfectly flat line.
TEST(BandCoefficients, ZeroGainIsTheIdentityWhateverTheRest) {
    for (uint8_t type : {0, 1, 2, 7}) {
        const Biquad q = BandCoefficients(EqBand{0, 300, 0, type, 1, 0});
        EXPECT_EQ(q, Biquad{});
        for (float db : ResponseCurveDb(std::span<const Biquad>(&q, 1))) EXPECT_EQ(db, 0.0f);
    }
}

// A band, a frequency to look at and the level expected there. The band's gain is in tenths of a
// dB, so 120 goes with 12.0.
struct BandPoint {
    EqBand band;
    float hz;
    float db;
};

// Index 203 is 1000 Hz. A peak has its full gain there and has dropped to 2.51 dB one octave
// lower. A shelf has half its gain in dB at its corner, 6 of 12 or -3 of -6, and reaches the full
// gain far out on its own side, at 20 Hz or 20 kHz.
TEST(BandCoefficients, PeakAndShelfLevels) {
    const BandPoint cases[] = {
        {{120, 203, kOneOctaveStep, kBandPeak, 1, 0}, 1000, 12.0f},
        {{120, 203, kOneOctaveStep, kBandPeak, 1, 0}, 500, 2.51f},
        {{120, 203, kOneOctaveStep, 9, 1, 0}, 1000, 12.0f},  // unknown type: peak
        {{-240, 203, kOneOctaveStep, kBandPeak, 1, 0}, 1000, -24.0f},
        {{120, 203, 0, kBandLowShelf, 1, 0}, 20, 12.0f},
        {{120, 203, 59, kBandLowShelf, 1, 0}, 1000, 6.0f},
        {{-60, 203, 0, kBandHighShelf, 1, 0}, 20000, -6.0f},
        {{-60, 203, 0, kBandHighShelf, 1, 0}, 1000, -3.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BandDb(c.band, c.hz), c.db, 0.01)
            << "gain " << c.band.Gain << " type " << int(c.band.BandType) << " " << c.hz;
    }
}

// The coefficients ignore BandOn, so whoever adds up the bands has to leave out the ones that are
// switched off.
TEST(BandCoefficients, BypassFlagDoesNotChangeTheCurve) {
    const EqBand on{60, 250, 5, kBandPeak, 1, 0};
    EqBand off = on;
    off.BandOn = 0;
    EXPECT_EQ(BandCoefficients(on), BandCoefficients(off));
}

// A gain beyond the range counts as the nearest limit: 32767 gives the same section as 120. The
// second band also has a bandwidth step far above the top step, 59.
TEST(BandCoefficients, OutOfRangeGainStaysFinite) {
    const EqBand wild{32767, 203, 9, kBandPeak, 1, 0};
    const EqBand top{120, 203, 9, kBandPeak, 1, 0};
    EXPECT_EQ(BandCoefficients(wild), BandCoefficients(top));
    EXPECT_TRUE(std::isfinite(BandDb(EqBand{-32768, 359, 255, kBandLowShelf, 1, 0}, 1000)));
}

TEST(BandCoefficients, EveryStoredRangeGivesFiniteCoefficients) {
    for (uint8_t type = 0; type < 3; ++type) {
        // Both ends of the gain range and the smallest gains around zero; zero itself has its own
        // test above. With three types, two bandwidth steps and 360 frequencies this makes 8640
        // bands.
        for (int16_t gain : {-240, -1, 1, 120}) {
            for (uint8_t step : {0, 59}) {
                for (uint16_t i = 0; i < kFreqIndexCount; ++i) {
                    const Biquad q = BandCoefficients(EqBand{gain, i, step, type, 1, 0});
                    ASSERT_TRUE(std::isfinite(q.b0) && std::isfinite(q.b1) && std::isfinite(q.b2) &&
                                std::isfinite(q.a1) && std::isfinite(q.a2))
                        << "type " << int(type) << " gain " << gain << " index " << i;
                }
            }
        }
    }
}

struct FilterPoint {
    Filter filter;
    float db;
};

// A Butterworth filter is at half power, -3.01 dB, at its cut-off whatever its slope. A
// Linkwitz-Riley filter acts as two Butterworth filters in a row, so its loss there is double,
// -6.02 dB. Low-pass and high-pass agree at that point.
TEST(FilterSections, CutOffLevelsOfButterworthAndLinkwitzRiley) {
    const FilterPoint cases[] = {
        {{203, kFilterButterworth, kFilterLowPass, 0, 1}, -3.01f},
        {{203, kFilterButterworth, kFilterLowPass, 1, 1}, -3.01f},
        {{203, kFilterButterworth, kFilterLowPass, 2, 1}, -3.01f},
        {{203, kFilterButterworth, kFilterLowPass, 3, 1}, -3.01f},
        {{203, kFilterButterworth, kFilterHighPass, 2, 1}, -3.01f},
        {{203, kFilterLinkwitzRiley, kFilterLowPass, 0, 1}, -6.02f},
        {{203, kFilterLinkwitzRiley, kFilterLowPass, 2, 1}, -6.02f},
        {{203, kFilterLinkwitzRiley, kFilterHighPass, 2, 1}, -6.02f},
        {{203, 200, kFilterLowPass, 2, 1}, -6.02f},      // unknown family: Linkwitz-Riley
        {{203, kFilterLinkwitzRiley, 9, 0, 1}, -6.02f},  // unknown kind: high-pass
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FilterDb(c.filter, 1000), c.db, 0.005)
            << "type " << int(c.filter.FilterType) << " kind " << int(c.filter.FilterKind)
            << " slope " << int(c.filter.Slope);
    }
}

TEST(FilterSections, SlopeSetsTheRollOff) {
    // One octave past a 1 kHz low-pass cut-off, each slope falls further.
    float previous = 0;
    for (uint8_t slope = 0; slope < kSlopeCount; ++slope) {
        const float db = FilterDb(Filter{203, kFilterButterworth, kFilterLowPass, slope, 1}, 2000);
        // previous starts at 0, so the first slope must already lose more than 3 dB, and each
        // later one more than 3 dB beyond the one before.
        EXPECT_LT(db, previous - 3) << int(slope);
        previous = db;
    }
    // 250 Hz is two octaves below the cut-off, so about -96 dB means 48 dB per octave for slope 3.
    EXPECT_NEAR(FilterDb(Filter{203, kFilterButterworth, kFilterHighPass, 3, 1}, 250), -96, 3);
}

// A high-pass is off at index 0 and a low-pass at 359 or above. An off filter keeps the number of
// sections its slope calls for, four for slope 3, but fills them with identity sections, so the
// curve is exactly 0 dB.
TEST(FilterSections, OffPositionsAreFlat) {
    const Filter offs[] = {
        {0, kFilterButterworth, kFilterHighPass, 0, 1},
        {0, kFilterBessel, kFilterHighPass, 3, 1},
        {359, kFilterLinkwitzRiley, kFilterLowPass, 2, 1},
        {400, kFilterBessel, kFilterLowPass, 3, 1},
    };
    for (const auto& f : offs) {
        const FilterCascade cascade = FilterSections(f);
        EXPECT_EQ(cascade.count, f.Slope == 3 ? 4u : 2u);
        for (const Biquad& q : cascade.view()) EXPECT_EQ(q, Biquad{});
        for (float db : ResponseCurveDb(cascade.view())) EXPECT_EQ(db, 0.0f);
    }
}

TEST(FilterSections, SectionCountAndUnknownSlope) {
    EXPECT_EQ(FilterSections(Filter{100, 0, 1, 0, 1}).count, 2u);
    EXPECT_EQ(FilterSections(Filter{100, 0, 1, 3, 1}).count, 4u);
    // A slope beyond the table draws as the 12 dB slope instead of reading past it.
    const FilterCascade wild = FilterSections(Filter{250, kFilterBessel, kFilterLowPass, 200, 1});
    const FilterCascade slope0 = FilterSections(Filter{250, kFilterBessel, kFilterLowPass, 0, 1});
    EXPECT_EQ(wild.count, 2u);
    EXPECT_EQ(wild.sections, slope0.sections);
}

// Above the scale a high-pass is held at index 359, whereas a low-pass there counts as off, as
// index 400 does in the test of the off positions.
TEST(FilterSections, HighPassAboveTheScaleUsesTheTopRow) {
    const Filter wild{1000, kFilterBessel, kFilterHighPass, 3, 1};
    const Filter top{359, kFilterBessel, kFilterHighPass, 3, 1};
    EXPECT_EQ(FilterSections(wild).sections, FilterSections(top).sections);
}

// The chart has the 360 index frequencies plus one point at each end, 20 and 23000 Hz, which makes
// 362. Index i is therefore found at position i + 1.
TEST(ChartFrequencies, EndsAndScale) {
    const auto& f = ChartFrequencies();
    ASSERT_EQ(f.size(), 362u);
    EXPECT_EQ(f.front(), 20.0f);
    EXPECT_EQ(f.back(), 23000.0f);
    for (uint16_t i = 0; i < kFreqIndexCount; ++i) EXPECT_EQ(f[i + 1], FreqIndexToHz(i));
}

// Every 37th point must equal the single evaluation exactly, so both ways have to do the same
// arithmetic. Position 1 + 150 is the band's centre, where -90 tenths show as -9 dB.
TEST(ResponseCurve, MatchesPointEvaluation) {
    const Biquad q = BandCoefficients(EqBand{-90, 150, 12, kBandPeak, 1, 0});
    const auto curve = ResponseCurveDb(std::span<const Biquad>(&q, 1));
    const auto& f = ChartFrequencies();
    for (std::size_t i = 0; i < curve.size(); i += 37) EXPECT_EQ(curve[i], ResponseDb(&q, 1, f[i]));
    EXPECT_NEAR(curve[1 + 150], -9.0f, 0.01);
}

}  // namespace
}  // namespace kdsp
