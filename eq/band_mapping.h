// The device's nearest settings to a filter text's values: one of the 360 frequency steps,
// one of the 60 bandwidth steps, a gain in tenths of a dB, and a filter family for a
// second-order high- or low-pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kdsp::eq {

// Nearest step on the 36-per-octave scale (nearest in octaves), within 0..359.
uint16_t NearestFreqIndex(double hz);
// Nearest bandwidth step to a bandwidth in octaves (nearest in octaves), 0..59.
uint8_t NearestBandwidthStepForOctaves(double octaves);
// Nearest bandwidth step to a Q through the catalog's bandwidth-to-Q rule (nearest as a
// ratio of Q), 0..59.
uint8_t NearestBandwidthStepForQ(double q);
// Tenths of a dB, rounded to the nearest and limited to -24.0..+12.0.
int16_t NearestGain(double db);
// The device's Q of a bandwidth step.
double StepQ(uint8_t step);

// A filter record's family and slope.
struct FilterShape {
    uint8_t family = 0;
    uint8_t slope = 0;
    bool operator==(const FilterShape&) const = default;
};
// How far the device's cascade of a shape lies from second-order sections of these Qs:
// the summed octave-like distance of the Qs in order, or infinity when the counts differ
// or the cascade has a first-order section the sections cannot describe.
double ShapeDistance(std::vector<double> sectionQ, FilterShape shape);
// The nearest of the candidates; the first one wins a tie.
FilterShape NearestShape(const std::vector<double>& sectionQ,
                         const std::vector<FilterShape>& candidates);
// The shapes the output pages' filter-type and slope knobs offer that the format's
// second-order lines can describe (the 18 dB slopes have a first-order section).
std::vector<FilterShape> SecondOrderShapes();

// "24 dB/octave Linkwitz-Riley": a filter record's family and slope in words.
std::string FilterShapeText(uint8_t family, uint8_t slope);

}  // namespace kdsp::eq
