// A filter text onto an equalizer page: each band filter into the next band of the page (or
// of the bands asked for), high- and low-pass lines onto the page's filters, each value at
// the device's nearest step, and the fit report that compares the response the text asks
// for with the one the device will realise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/parameter_image.h"
#include "eq/eq_pages.h"
#include "eq/eq_text.h"

namespace kdsp::eq {

struct ImportOptions {
    int firstBand = 1;  // 1-based, within the page's bands
    int lastBand = 0;   // 0: the page's last band
    // Bands of the range that no filter takes keep their gain instead of going to 0 dB.
    bool keepOtherBands = false;
};

// Where a text filter went, and what the device makes of it.
struct Placement {
    enum class Target { Band, HighPass, LowPass, None };
    std::size_t filter = 0;  // index in EqText::filters
    Target target = Target::None;
    int band = -1;  // 0-based band of the page, for Target::Band
    double realisedHz = 0.0;
    double realisedGainDb = 0.0;
    std::optional<double> realisedQ;  // none for shapes without one Q
    std::string realisedShape;        // "PK", "LS", "HS", or a filter's family and slope
    std::vector<std::string> notes;   // each way the device differs from what was asked
};

struct FitReport {
    std::string pageTitle;
    int firstBand = 1, lastBand = 1;
    std::vector<Placement> placements;
    std::vector<std::string> notes;  // preamp, filters of the page the text leaves alone
    double largestDb = 0.0;
    double largestAtHz = 0.0;
    double rmsDb = 0.0;
    bool closeFit() const;  // the largest difference is 1 dB or less
};

struct ImportResult {
    // Set when the import is refused (too many filters for the bands, a bad band range);
    // the image is then the one given.
    std::optional<std::string> refusal;
    ParameterImage image;
    FitReport report;
};

inline constexpr double kCloseFitDb = 1.0;

ImportResult ImportEq(const ParameterImage& image, const EqPage& page, const EqText& text,
                      const ImportOptions& options = {});

// The bands of the range actually used: options resolved against the page; nothing when the
// range does not lie within the page's bands.
struct BandRange {
    int first = 0, last = 0;  // 0-based, inclusive
};
std::optional<BandRange> ResolveBands(const EqPage& page, const ImportOptions& options);

// Over the chart's 362 frequencies: the device's response of the page in the image (every
// active band and the page's filters, as the chart sums them) against the text's.
void CompareResponses(const ParameterImage& image, const EqPage& page, const EqText& text,
                      FitReport& report);
double PageResponseDb(const ParameterImage& image, const EqPage& page, float hz);

}  // namespace kdsp::eq
