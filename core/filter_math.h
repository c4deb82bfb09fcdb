// Display math of the response chart: EQ bands and high/low-pass filters as second-order
// sections at the processor's 48 kHz sample rate, and their magnitude in dB. Coefficients are
// single precision, as the processor's own section format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/parameter_image.h"

namespace kdsp {

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). Default-constructed: identity.
struct Biquad {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float unused = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    bool operator==(const Biquad&) const = default;
};

// Both shelves have this Q, whatever the band's bandwidth step.
inline constexpr float kShelfQ = 0.707f;

inline constexpr std::size_t kMaxFilterSections = 4;
inline constexpr std::size_t kSlopeCount = 4;  // 12, 18, 24, 48 dB/octave
inline constexpr uint8_t kSlope48 = 3;

// A filter's cascade: 2 sections for slopes 0..2, 4 for slope 3.
struct FilterCascade {
    std::array<Biquad, kMaxFilterSections> sections{};
    std::size_t count = 2;
    std::span<const Biquad> view() const { return {sections.data(), count}; }
};

// A family and slope's cascade as other EQ programs can describe it: the Q of each
// second-order section (1/k; sqrt(r)/p for a Bessel section, whose poles sit at sqrt(r)
// times the corrected cut-off), whether a first-order section belongs to it, and whether the
// second-order sections are exactly the common cookbook high- and low-passes at the nominal
// cut-off (Butterworth and Linkwitz-Riley; Bessel sections are moved and scaled).
struct CascadeShape {
    std::array<double, kMaxFilterSections> sectionQ{};
    std::size_t secondOrderCount = 0;
    bool firstOrder = false;
    bool cookbookSections = true;
};
CascadeShape CascadeShapeOf(uint8_t family, uint8_t slope);

Biquad BandCoefficients(const EqBand& band);
FilterCascade FilterSections(const Filter& filter);
// Sum over the sections of 20 log10 |H| at the given frequency.
float ResponseDb(std::span<const Biquad> sections, float hz);
inline float ResponseDb(const Biquad* sections, std::size_t count, float hz) {
    return ResponseDb(std::span<const Biquad>(sections, count), hz);
}

// Bessel cut-off correction: F = 1 + e / 10000 moves the sections so that the cascade is
// -3 dB at the nominal cut-off. Rows are frequency indices 203..359; lower indices use row 0.
inline constexpr std::size_t kBesselRows = 157;
inline constexpr std::size_t kBesselKinds = 2;  // 0 low-pass, 1 high-pass
inline constexpr uint16_t kBesselFirstIndex = 203;
uint16_t BesselCorrection(bool lowPass, uint8_t slope, std::size_t row);
std::size_t BesselRow(uint16_t freqIndex);
// The Bessel cascade with an explicit correction e, also at the off positions (the table
// generator searches e with it, up to the top of the scale).
FilterCascade BesselSections(const Filter& filter, uint16_t correction);

// The chart evaluates every curve at 20 Hz, the 360 scale frequencies and 23000 Hz.
inline constexpr std::size_t kChartPointCount = 362;
inline constexpr float kChartLowHz = 20.0f;
inline constexpr float kChartHighHz = 23000.0f;
const std::array<float, kChartPointCount>& ChartFrequencies();
std::array<float, kChartPointCount> ResponseCurveDb(std::span<const Biquad> sections);

}  // namespace kdsp
