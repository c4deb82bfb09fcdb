/*
 * Checks the Bessel correction table by its entries and by the filters built from them. Chosen
 * rows are compared with reference values, while the other rows must beat their neighbours at
 * putting the cut-off at -3 dB. The response is measured at the filter's own cut-off frequency,
 * either through FilterSections or through BesselSections with a given correction. Further tests
 * cover cut-offs below the first row and rows past the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/filter_math.h"
#include "core/value_scales.h"
#include "tools/bessel/reference_values.h"

namespace kdsp {
namespace {

float CutOffDb(bool lowPass, uint8_t slope, uint16_t index) {
    const Filter f{index, kFilterBessel, lowPass ? kFilterLowPass : kFilterHighPass, slope, 1};
    return ResponseDb(FilterSections(f).view(), FreqIndexToHz(index));
}

TEST(BesselTable, HoldsTheKnownEntries) {
    for (int kind = 0; kind < 2; ++kind) {
        for (uint8_t slope = 0; slope < 4; ++slope) {
            for (std::size_t i = 0; i < kReferenceRows.size(); ++i) {
                // i counts the reference columns, while row is the place in the full table.
                const std::size_t row = kReferenceRows[i];
                EXPECT_EQ(BesselCorrection(kind == 0, slope, row),
                          kReferenceCorrections[kind][slope][i])
                    << (kind == 0 ? "LP" : "HP") << int(slope) << " row " << row;
            }
        }
    }
}

TEST(BesselTable, CascadeIsMinus3dBAtEveryCutOffFrom1kHz) {
    for (bool lowPass : {true, false}) {
        const uint16_t last = lowPass ? 358 : 359;  // 359 is the low-pass off position
        for (uint8_t slope = 0; slope < 4; ++slope) {
            // Index 203 is 1 kHz and the first one with its own row, hence the tight 0.005 dB.
            for (uint16_t index = 203; index <= last; ++index) {
                EXPECT_NEAR(CutOffDb(lowPass, slope, index), -3.0, 0.005)
                    << (lowPass ? "LP" : "HP") << int(slope) << " index " << index;
            }
        }
    }
}

bool IsReferenceRow(std::size_t row) {
    return std::find(kReferenceRows.begin(), kReferenceRows.end(), row) != kReferenceRows.end();
}

// Takes the correction e as an argument, so values next to the table entry can be tried. The
// result is the distance from -3 dB: a response of -3.02 dB gives 0.02.
float CutOffMissDb(bool lowPass, uint8_t slope, std::size_t row, uint16_t e) {
    const auto index = static_cast<uint16_t>(kBesselFirstIndex + row);
    const Filter f{index, kFilterBessel, lowPass ? kFilterLowPass : kFilterHighPass, slope, 1};
    return std::fabs(ResponseDb(BesselSections(f, e).view(), FreqIndexToHz(index)) + 3.0f);
}

// Apart from the known entries, each entry is the nearest solution: its neighbours do worse.
TEST(BesselTable, OtherEntriesAreTheNearestSolution) {
    for (bool lowPass : {true, false}) {
        for (uint8_t slope = 0; slope < 4; ++slope) {
            for (std::size_t row = 0; row < kBesselRows; ++row) {
                // Reference rows are fixed by value and need not be the nearest solution.
                if (IsReferenceRow(row)) continue;
                const uint16_t e = BesselCorrection(lowPass, slope, row);
                const float miss = CutOffMissDb(lowPass, slope, row, e);
                // Less or equal, so a neighbour that does equally well is accepted.
                EXPECT_LE(miss, CutOffMissDb(lowPass, slope, row, e - 1)) << row;
                EXPECT_LE(miss, CutOffMissDb(lowPass, slope, row, e + 1)) << row;
            }
        }
    }
}

TEST(BesselTable, FirstRowServesBelow1kHz) {
    for (bool lowPass : {true, false}) {
        for (uint8_t slope = 0; slope < 4; ++slope) {
            // These cut-offs share row 0 and have no correction of their own, so the tolerance is
            // 0.3 dB.
            for (uint16_t index = lowPass ? 0 : 1; index < 203; ++index) {
                EXPECT_NEAR(CutOffDb(lowPass, slope, index), -3.0, 0.3)
                    << (lowPass ? "LP" : "HP") << int(slope) << " index " << index;
            }
        }
    }
}

TEST(BesselTable, RowsClampToTheTable) {
    EXPECT_EQ(BesselRow(0), 0u);
    EXPECT_EQ(BesselRow(202), 0u);
    EXPECT_EQ(BesselRow(203), 0u);
    // 359 - 203 = 156, the last row; higher indexes stay there.
    EXPECT_EQ(BesselRow(359), 156u);
    EXPECT_EQ(BesselRow(0xFFFF), 156u);
    // BesselCorrection limits the row itself, so a caller that skips BesselRow still reads inside
    // the table.
    EXPECT_EQ(BesselCorrection(true, 0, 5000), BesselCorrection(true, 0, 156));
}

}  // namespace
}  // namespace kdsp
