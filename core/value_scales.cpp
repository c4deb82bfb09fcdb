/*
 * Converts stored frequency indexes and bandwidths to physical units, and holds the arithmetic for
 * limited differences and active-band masks. HzToFreqIndex searches FreqIndexToHz itself, so a
 * change to the curve reaches both directions.
 */
#include "core/value_scales.h"

#include <cmath>
#include <numbers>

namespace kdsp {
namespace {

constexpr double kScaleBaseHz = 15.625;  // 1000 Hz = 15.625 x 2^6 at index 203
constexpr double kStepsPerOctave = 36.0;
constexpr int kScaleOffset = 13;

}  // namespace

float FreqIndexToHz(uint16_t index) {
    if (index >= kFreqIndexMax) return kTopFrequencyHz;
    return static_cast<float>(kScaleBaseHz * std::exp2((index + kScaleOffset) / kStepsPerOctave));
}

int HzToFreqIndex(float hz) {
    // The first match is the smallest index because the curve rises: 1000 Hz gives 203, 1001 Hz
    // gives 204.
    for (uint16_t i = 0; i < kFreqIndexMax; ++i) {
        if (FreqIndexToHz(i) >= hz) return i;
    }
    return kFreqIndexMax;
}

float FreqIndexToOmega(uint16_t index) {
    return static_cast<float>(FreqIndexToHz(index) * 2.0 * std::numbers::pi / kSampleRateHz);
}

// k = 100 is one octave: ratio 2, Q = 1.414. k must not be 0, which would make the divisor zero.
float BandwidthToQ(uint16_t k) {
    const float octaves = static_cast<float>(k * 0.01);
    const double ratio = std::exp2(static_cast<double>(octaves));
    return static_cast<float>(std::sqrt(ratio) / (ratio - 1.0));
}

std::string LocalizeDecimalPoint(std::string text, std::size_t n, char decimalSeparator) {
    if (decimalSeparator == '.') return text;
    const std::size_t limit = std::min(n, text.size());
    for (std::size_t i = 0; i < limit && text[i] != '\0'; ++i) {
        if (text[i] == '.') {
            text[i] = decimalSeparator;
            break;
        }
    }
    return text;
}

int ClampDifference(int a, int b, int lo, int hi) {
    // The wrap comes before the limits: a difference of 40000 turns into -25536 and so ends at lo,
    // not hi.
    const int r = static_cast<int16_t>(static_cast<uint16_t>(a - b));
    if (r > hi) return hi;
    if (r < lo) return lo;
    return r;
}

uint32_t BandMask(std::span<const EqBand> bands) {
    uint32_t mask = 0;
    // Stopping at 32 keeps the shift within the width of the mask.
    for (std::size_t i = 0; i < bands.size() && i < 32; ++i) {
        if (bands[i].BandOn == kBandActive) mask |= 1u << i;
    }
    return mask;
}

uint32_t BandMask(const ParameterImage& image, const EqualizerRange& eq) {
    uint32_t mask = 0;
    for (std::size_t i = 0; i < eq.bandCount && i < 32; ++i) {
        if (Band(image, eq.bandIndex(i)).BandOn == kBandActive) mask |= 1u << i;
    }
    return mask;
}

}  // namespace kdsp
