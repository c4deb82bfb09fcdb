#include "eq/eq_export.h"

#include <cstdio>

#include "core/filter_math.h"
#include "core/value_scales.h"
#include "eq/band_mapping.h"

namespace kdsp::eq {
namespace {

// Six significant digits keep every step of the scale apart (neighbours differ by 2 %), so
// the frequency reads back as the same step.
std::string Hz(double hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", hz);
    return text;
}

std::string BandLine(int number, const EqBand& band) {
    const bool shelf = band.BandType == kBandLowShelf || band.BandType == kBandHighShelf;
    const char* type = band.BandType == kBandLowShelf    ? "LSC"
                       : band.BandType == kBandHighShelf ? "HSC"
                                                         : "PK";
    const double q = shelf ? kShelfQ : StepQ(band.QIndex);
    char line[160];
    std::snprintf(line, sizeof line, "Filter %d: %s %s Fc %s Hz Gain %.1f dB Q %.4g\n", number,
                  band.BandOn == kBandActive ? "ON" : "OFF", type,
                  Hz(FreqIndexToHz(band.FreqIndex)).c_str(), band.Gain / 10.0, q);
    return line;
}

// One line per second-order section of the device's cascade: the Butterworth and
// Linkwitz-Riley sections are exactly the format's HPQ and LPQ filters, so the text's
// response is the device's. A comment says where the lines only come near it.
std::string FilterLines(int& number, const Filter& filter, bool lowPass) {
    const CascadeShape shape = CascadeShapeOf(filter.FilterType, filter.Slope);
    std::string out;
    if (shape.firstOrder || !shape.cookbookSections) {
        out += std::string("# On the device this ") + (lowPass ? "low-pass" : "high-pass") +
               " is " + FilterShapeText(filter.FilterType, filter.Slope) + "; the line" +
               (shape.secondOrderCount > 1 ? "s" : "") + " below only come near it.\n";
    }
    const std::string fc = " Fc " + Hz(FreqIndexToHz(filter.FreqIndex)) + " Hz";
    const char* code = lowPass ? "LP" : "HP";
    const bool butterworth12 = filter.FilterType == kFilterButterworth && filter.Slope == 0;
    for (std::size_t i = 0; i < shape.secondOrderCount; ++i) {
        out += "Filter " + std::to_string(++number) + ": ON " + code;
        if (butterworth12) {
            out += fc + "\n";
            continue;
        }
        char q[32];
        std::snprintf(q, sizeof q, " Q %.6g\n", shape.sectionQ[i]);
        out += std::string("Q") + fc + q;
    }
    return out;
}

}  // namespace

std::string ExportEq(const ParameterImage& image, const EqPage& page) {
    const EqualizerRange& eq = EqualizerOf(page.eq);
    std::string out = "# " + std::string(PageTitle(page.page)) + " equalizer\n";
    int number = 0;
    for (std::size_t b = 0; b < eq.bandCount; ++b)
        out += BandLine(++number, Band(image, eq.firstBand + b));
    if (page.hpf) {
        const Filter hpf = FilterAt(image, *page.hpf);
        if (hpf.FreqIndex != kHighPassOffIndex) out += FilterLines(number, hpf, false);
    }
    if (page.lpf) {
        const Filter lpf = FilterAt(image, *page.lpf);
        if (lpf.FreqIndex < kLowPassOffIndex) out += FilterLines(number, lpf, true);
    }
    return out;
}

}  // namespace kdsp::eq
