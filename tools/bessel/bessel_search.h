// Search of the Bessel cut-off correction that puts a cascade at -3 dB at its nominal cut-off.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kdsp {

inline constexpr float kCutoffTargetDb = -3.0f;

// Response at the nominal cut-off of the Bessel cascade at frequency index 203 + row.
float BesselCutoffDb(bool lowPass, uint8_t slope, std::size_t row, uint16_t correction);

// The correction e (F = 1 + e / 10000) whose response at the cut-off is closest to -3 dB.
uint16_t SolveBesselCorrection(bool lowPass, uint8_t slope, std::size_t row);

}  // namespace kdsp
