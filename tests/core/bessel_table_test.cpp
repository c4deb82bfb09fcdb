#include <gtest/gtest.h>

#include <cmath>

#include "core/filter_math.h"
#include "core/value_scales.h"

namespace kdsp {
namespace {

constexpr std::size_t kRows[] = {0, 36, 72, 108, 144, 155, 156};

// Known entries of the processor's table: [kind: LP, HP][slope][row of kRows].
constexpr uint16_t kKnown[2][4][7] = {
    {
        {2731, 2697, 2567, 2113, 937, 443, 177},
        {4050, 3991, 3770, 3028, 1281, 598, 238},
        {5138, 5056, 4744, 3735, 1526, 707, 281},
        {9276, 9057, 8271, 6056, 2231, 1011, 399},
    },
    {
        {2736, 2714, 2631, 2307, 1181, 575, 229},
        {4059, 4029, 3911, 3446, 1784, 868, 344},
        {5156, 5118, 4971, 4395, 2296, 1116, 440},
        {9334, 9270, 9027, 8058, 4343, 2112, 817},
    },
};

float CutOffDb(bool lowPass, uint8_t slope, uint16_t index) {
    const Filter f{index, kFilterBessel, lowPass ? kFilterLowPass : kFilterHighPass, slope, 1};
    return ResponseDb(FilterSections(f).view(), FreqIndexToHz(index));
}

TEST(BesselTable, HoldsTheKnownEntries) {
    for (int kind = 0; kind < 2; ++kind) {
        for (uint8_t slope = 0; slope < 4; ++slope) {
            for (std::size_t i = 0; i < std::size(kRows); ++i) {
                EXPECT_EQ(BesselCorrection(kind == 0, slope, kRows[i]), kKnown[kind][slope][i])
                    << (kind == 0 ? "LP" : "HP") << int(slope) << " row " << kRows[i];
            }
        }
    }
}

TEST(BesselTable, CascadeIsMinus3dBAtEveryCutOffFrom1kHz) {
    for (bool lowPass : {true, false}) {
        const uint16_t last = lowPass ? 358 : 359;  // 359 is the low-pass off position
        for (uint8_t slope = 0; slope < 4; ++slope) {
            for (uint16_t index = 203; index <= last; ++index) {
                EXPECT_NEAR(CutOffDb(lowPass, slope, index), -3.0, 0.005)
                    << (lowPass ? "LP" : "HP") << int(slope) << " index " << index;
            }
        }
    }
}

TEST(BesselTable, FirstRowServesBelow1kHz) {
    for (bool lowPass : {true, false}) {
        for (uint8_t slope = 0; slope < 4; ++slope) {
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
    EXPECT_EQ(BesselRow(359), 156u);
    EXPECT_EQ(BesselRow(0xFFFF), 156u);
    EXPECT_EQ(BesselCorrection(true, 0, 5000), BesselCorrection(true, 0, 156));
}

}  // namespace
}  // namespace kdsp
