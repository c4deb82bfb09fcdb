#include "bessel_search.h"

#include <cmath>
#include <limits>

#include "core/filter_math.h"
#include "core/value_scales.h"

namespace kdsp {

float BesselCutoffDb(bool lowPass, uint8_t slope, std::size_t row, uint16_t correction) {
    const auto index = static_cast<uint16_t>(kBesselFirstIndex + row);
    const Filter filter{index, kFilterBessel, lowPass ? kFilterLowPass : kFilterHighPass, slope, 1};
    return ResponseDb(BesselSections(filter, correction).view(), FreqIndexToHz(index));
}

// Moving the sections away from the cut-off (up for a low-pass, down for a high-pass) raises
// the response there steadily, so the first e that reaches -3 dB or its predecessor is the
// closest. Scanning upwards from 0 keeps the search away from the far side of the Nyquist
// frequency, where a large e would fold the response back.
uint16_t SolveBesselCorrection(bool lowPass, uint8_t slope, std::size_t row) {
    float previous = BesselCutoffDb(lowPass, slope, row, 0);
    if (previous >= kCutoffTargetDb) return 0;
    for (uint32_t e = 1; e <= std::numeric_limits<uint16_t>::max(); ++e) {
        const float db = BesselCutoffDb(lowPass, slope, row, static_cast<uint16_t>(e));
        if (db >= kCutoffTargetDb) {
            const bool below =
                std::fabs(previous - kCutoffTargetDb) < std::fabs(db - kCutoffTargetDb);
            return static_cast<uint16_t>(below ? e - 1 : e);
        }
        previous = db;
    }
    return std::numeric_limits<uint16_t>::max();
}

}  // namespace kdsp
