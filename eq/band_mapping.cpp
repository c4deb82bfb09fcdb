/*
 * Converts continuous filter values to device settings by trying the whole scale: each candidate
 * step is turned back into its physical value, and the smallest absolute log ratio to the target
 * wins. Gain steps are evenly spaced, so they are rounded and clamped directly instead. Filter
 * shapes reuse the log measure, summed over the paired section Qs, so frequency, bandwidth and
 * shape errors are all judged as ratios.
 */
#include "eq/band_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/filter_math.h"
#include "core/parameter_image.h"
#include "core/value_scales.h"

namespace kdsp::eq {
namespace {

// Whichever of the candidates lies closest to the target as a ratio.
template <class Value>
int NearestByRatio(double target, int first, int last, Value value) {
    // A target that is zero, negative or NaN yields no finite distance, so no comparison succeeds
    // and first is returned.
    int best = first;
    double bestDistance = INFINITY;
    for (int i = first; i <= last; ++i) {
        const double distance = std::fabs(std::log(value(i) / target));
        // Strictly less, so the lower index wins a tie: for a target of 100, candidates 50 and 200
        // are equally far and 50 is kept.
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

}  // namespace

uint16_t NearestFreqIndex(double hz) {
    return static_cast<uint16_t>(NearestByRatio(hz, 0, kFreqIndexMax, [](int i) {
        return static_cast<double>(FreqIndexToHz(static_cast<uint16_t>(i)));
    }));
}

uint8_t NearestBandwidthStepForOctaves(double octaves) {
    return static_cast<uint8_t>(NearestByRatio(
        octaves, 0, kBandwidthStepMax, [](int step) { return BandwidthHundredths(step) / 100.0; }));
}

uint8_t NearestBandwidthStepForQ(double q) {
    return static_cast<uint8_t>(NearestByRatio(
        q, 0, kBandwidthStepMax, [](int step) { return StepQ(static_cast<uint8_t>(step)); }));
}

int16_t NearestGain(double db) {
    // Clamping before the cast keeps the value within int16_t: 3.26 dB becomes 33, and 15 dB
    // becomes 150 and then 120.
    const double tenths = std::clamp(std::round(db * 10.0), double{kGainMin}, double{kGainMax});
    return static_cast<int16_t>(tenths);
}

double StepQ(uint8_t step) {
    return BandwidthToQ(BandwidthHundredths(step));
}

double ShapeDistance(std::vector<double> sectionQ, FilterShape shape) {
    const CascadeShape cascade = CascadeShapeOf(shape.family, shape.slope);
    if (cascade.firstOrder || cascade.secondOrderCount != sectionQ.size()) return INFINITY;
    std::vector<double> device(cascade.sectionQ.begin(),
                               cascade.sectionQ.begin() + static_cast<long>(sectionQ.size()));
    // Section order has no effect on a cascade's response, so both lists are sorted before
    // pairing. Asked {1.0, 0.5} against device {0.5, 1.1} gives ln(0.5/0.5) + |ln(1.0/1.1)|, about
    // 0.095.
    std::sort(sectionQ.begin(), sectionQ.end());
    std::sort(device.begin(), device.end());
    double distance = 0.0;
    for (std::size_t i = 0; i < device.size(); ++i)
        distance += std::fabs(std::log(sectionQ[i] / device[i]));
    return distance;
}

FilterShape NearestShape(const std::vector<double>& sectionQ,
                         const std::vector<FilterShape>& candidates) {
    // The candidates must not be empty. If every distance is infinite, for example because no
    // candidate has that number of sections, the first one is returned.
    FilterShape best = candidates.front();
    double bestDistance = INFINITY;
    for (const FilterShape& shape : candidates) {
        const double distance = ShapeDistance(sectionQ, shape);
        if (distance < bestDistance) best = shape, bestDistance = distance;
    }
    return best;
}

std::vector<FilterShape> SecondOrderShapes() {
    std::vector<FilterShape> shapes;
    // Slopes 0 and 2 are 12 and 24 dB/octave. The order matters: NearestShape falls back on the
    // first entry, the 12 dB Butterworth.
    for (const uint8_t slope : {uint8_t{0}, uint8_t{2}})
        for (const uint8_t family : {kFilterButterworth, kFilterBessel, kFilterLinkwitzRiley})
            shapes.push_back({family, slope});
    return shapes;
}

std::string FilterShapeText(uint8_t family, uint8_t slope) {
    static constexpr const char* kFamilies[] = {"Butterworth", "Bessel", "Linkwitz-Riley"};
    static constexpr int kSlopeDb[] = {12, 18, 24, 48};
    // Out-of-range values draw as the filter math reads them: Linkwitz-Riley, 12 dB.
    const int slopeDb = slope < std::size(kSlopeDb) ? kSlopeDb[slope] : kSlopeDb[0];
    return std::to_string(slopeDb) + " dB/octave " + kFamilies[std::min<int>(family, 2)];
}

}  // namespace kdsp::eq
