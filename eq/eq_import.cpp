/*
 * Fits the filters of a text onto one page of a parameter image and measures how far the result
 * lies from what was asked. ImportEq edits a copy: peaks and shelves fill bands in text order,
 * while high- and low-pass lines are collected in two cascades and written once the whole text is
 * known to fit. A filter left over turns the call into a refusal that returns the input image
 * unchanged. The notes and the response comparison come last because they read the finished image.
 */
#include "eq/eq_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/filter_math.h"
#include "core/value_scales.h"
#include "eq/band_mapping.h"
#include "eq/cookbook.h"

namespace kdsp::eq {
namespace {

using Target = Placement::Target;

// Half a step of the frequency scale, as a ratio: a frequency further beyond either end of
// the scale than this has no step of its own.
const double kHalfStep = std::exp2(1.0 / 72.0);
// Q differences smaller than this (as a ratio) are not worth a note.
constexpr double kQTolerance = 0.02;
// A response this far down is drawn and compared as this: a notch is minus infinity dB at
// its centre, and a difference of infinity says nothing.
constexpr double kFloorDb = -120.0;

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The log makes the test symmetric for too high and too low. Against 0.707, a Q of 0.70 is off by
// about 0.01 and passes, while 0.73 is off by about 0.03 and counts as different.
bool DiffersInQ(double asked, double realised) {
    return std::fabs(std::log(asked / realised)) > kQTolerance;
}

std::string FilterName(const TextFilter& f) {
    return f.label + " (line " + std::to_string(f.line) + ")";
}

// Adds notes without changing the frequency; the nearest-step search itself ends at the scale's
// limits. The half-step margin keeps plain rounding from being reported: with a lowest step of 20
// Hz the note would start below about 19.8 Hz.
void FrequencyNotes(double hz, Placement& p) {
    if (hz < FreqIndexToHz(0) / kHalfStep)
        p.notes.push_back("below the lowest step, " + Format("%.1f Hz", FreqIndexToHz(0)));
    if (hz > kTopFrequencyHz * kHalfStep)
        p.notes.push_back("above the highest step, " + Format("%.0f Hz", kTopFrequencyHz));
}

// Applied after the search for the nearest step, since the device's shelves cover just part of the
// scale. Peaks pass through unchanged.
uint16_t ShelfLimited(uint8_t type, uint16_t index, Placement& p) {
    if (type == kBandLowShelf && index > kLowShelfMaxIndex) {
        p.notes.push_back("a low shelf goes up to " +
                          Format("%.0f Hz", FreqIndexToHz(kLowShelfMaxIndex)) + " on the device");
        return kLowShelfMaxIndex;
    }
    if (type == kBandHighShelf && index < kHighShelfMinIndex) {
        p.notes.push_back("a high shelf starts at " +
                          Format("%.0f Hz", FreqIndexToHz(kHighShelfMinIndex)) + " on the device");
        return kHighShelfMinIndex;
    }
    return index;
}

// A bandwidth given in the text is matched directly, otherwise the Q is. The range notes use the Q
// in both cases; step 0 is the narrowest and so has the highest Q, which is why the first check
// looks above it.
uint8_t PeakStep(const TextFilter& f, Placement& p) {
    const uint8_t step = f.bandwidthOct ? NearestBandwidthStepForOctaves(*f.bandwidthOct)
                                        : NearestBandwidthStepForQ(CookbookQ(f));
    const double q = CookbookQ(f);
    if (q > StepQ(0) * (1 + kQTolerance))
        p.notes.push_back("narrower than the narrowest bandwidth, 0.05 octave");
    if (q < StepQ(kBandwidthStepMax) * (1 - kQTolerance))
        p.notes.push_back("wider than the widest bandwidth, 3.00 octaves");
    return step;
}

// The band arrives with its current settings and is changed in place, so whatever is not assigned
// here survives the import.
void PlaceBand(const TextFilter& f, EqBand& band, Placement& p) {
    static constexpr const char* kShapes[] = {"PK", "LS", "HS"};
    const uint8_t type = f.type == TextType::LowShelf    ? kBandLowShelf
                         : f.type == TextType::HighShelf ? kBandHighShelf
                                                         : kBandPeak;
    band.BandType = type;
    FrequencyNotes(f.hz, p);
    band.FreqIndex = ShelfLimited(type, NearestFreqIndex(f.hz), p);
    band.Gain = NearestGain(f.gainDb);
    // The extra 0.05 dB is half a gain step, so rounding alone is not called limiting: 12.04 dB
    // rounds to 12.0 without a note, 12.06 dB gets one.
    if (f.gainDb > kGainMax / 10.0 + 0.05 || f.gainDb < kGainMin / 10.0 - 0.05)
        p.notes.push_back("gain limited to the band's range, -24.0 to +12.0 dB");
    if (type == kBandPeak) {
        band.QIndex = PeakStep(f, p);
        p.realisedQ = StepQ(band.QIndex);
    } else {
        // The shelves have one fixed slope; their bandwidth step is not used and stays.
        p.realisedQ = kShelfQ;
        if (DiffersInQ(CookbookQ(f), kShelfQ))
            p.notes.push_back("the device's shelves have Q 0.707 only");
    }
    // A band already bypassed keeps the value it is bypassed with.
    if (f.on) {
        band.BandOn = kBandActive;
    } else if (band.BandOn == kBandActive) {
        band.BandOn = 0;
    }
    if (!f.on) p.notes.push_back("OFF: the band is bypassed");
    // Indexed by the band type, so the order of kShapes must follow the values of the peak,
    // low-shelf and high-shelf constants.
    p.realisedShape = kShapes[type];
    // Read back from the stored integers rather than the text, so the report shows the rounded and
    // limited values.
    p.realisedHz = FreqIndexToHz(band.FreqIndex);
    p.realisedGainDb = band.Gain / 10.0;
}

// The step at which a high-pass or a low-pass is off.
uint16_t OffIndex(bool lowPass) {
    return lowPass ? kLowPassOffIndex : kHighPassOffIndex;
}

// The text's high-pass (or low-pass) lines: every ON line at the step of the first one is
// a second-order section of the page's filter; OFF lines alone switch it off.
struct Cascade {
    Target target = Target::None;
    std::optional<std::size_t> filterIndex;
    std::optional<uint16_t> index;        // step of the first ON line
    std::vector<std::size_t> placements;  // of the lines taken
    std::vector<double> sectionQ;         // of the ON lines
};

Cascade CascadeFor(Target target, std::optional<std::size_t> filterIndex) {
    Cascade cascade;
    cascade.target = target;
    cascade.filterIndex = filterIndex;
    return cascade;
}

// Nothing when the line lies at another step than the cascade's first (a second filter).
bool TakeLine(Cascade& cascade, const TextFilter& f, std::size_t placement, Placement& p) {
    const bool lowPass = cascade.target == Target::LowPass;
    // An OFF line is taken whatever its frequency and leaves index unset. If no ON line sets it,
    // ApplyCascade switches the page's filter off.
    if (!f.on) {
        cascade.placements.push_back(placement);
        return true;
    }
    FrequencyNotes(f.hz, p);
    uint16_t index = NearestFreqIndex(f.hz);
    // The off position is an ordinary index at the end of the scale. An ON line landing there is
    // moved one step inwards, or it would switch the filter off.
    if (index == OffIndex(lowPass)) {
        index = lowPass ? kLowPassOffIndex - 1 : kHighPassOffIndex + 1;
        p.notes.push_back(std::string("the ") + (lowPass ? "low-pass" : "high-pass") +
                          "'s end step is its off position");
    }
    // Steps are compared, not Hz, so lines whose frequencies round to the same step join one
    // cascade. Returning before the cascade is changed lets the caller drop the line and its
    // notes.
    if (cascade.index && *cascade.index != index) return false;
    cascade.index = index;
    cascade.placements.push_back(placement);
    cascade.sectionQ.push_back(CookbookQ(f));
    return true;
}

void ApplyCascade(const Cascade& cascade, const EqPage& page, const EqText& text,
                  ParameterImage& image, std::vector<Placement>& placements) {
    // Without lines of this kind in the text, the page's filter keeps its settings.
    if (!cascade.filterIndex || cascade.placements.empty()) return;
    const char* kind = cascade.target == Target::LowPass ? "low-pass" : "high-pass";
    Filter filter = FilterAt(image, *cascade.filterIndex);
    if (!cascade.index) {
        // Switching off changes the frequency alone; family and slope stay stored.
        filter.FreqIndex = OffIndex(cascade.target == Target::LowPass);
        WriteFilter(image, FilterOffset(*cascade.filterIndex), filter);
        for (const std::size_t i : cascade.placements) {
            placements[i].realisedShape = "off";
            placements[i].notes.push_back(std::string("OFF: the page's ") + kind +
                                          " is switched off");
        }
        return;
    }
    const FilterShape stored{filter.FilterType, filter.Slope};
    // The family and slope are replaced just when the page lets its filter shape be edited.
    // Otherwise the stored shape stays and the text moves the frequency only.
    const FilterShape shape =
        page.filterShapeEdited ? NearestShape(cascade.sectionQ, SecondOrderShapes()) : stored;
    filter.FreqIndex = *cascade.index;
    filter.FilterType = shape.family;
    filter.Slope = shape.slope;
    WriteFilter(image, FilterOffset(*cascade.filterIndex), filter);
    const CascadeShape device = CascadeShapeOf(shape.family, shape.slope);
    // A single Q describes the filter only if one second-order section is all of it; steeper
    // cascades report none.
    const bool oneQ = device.secondOrderCount == 1 && !device.firstOrder;
    // The tolerance grows with the number of sections, as the distance is a sum: two sections may
    // differ by 0.04 in total. A different section count gives an infinite distance and so is
    // never close.
    const bool close = ShapeDistance(cascade.sectionQ, shape) <=
                       kQTolerance * static_cast<double>(cascade.sectionQ.size());
    for (std::size_t n = 0; n < cascade.placements.size(); ++n) {
        Placement& p = placements[cascade.placements[n]];
        p.realisedShape = FilterShapeText(shape.family, shape.slope);
        p.realisedHz = FreqIndexToHz(filter.FreqIndex);
        if (oneQ) p.realisedQ = device.sectionQ[0];
        if (!text.filters[p.filter].on) {
            p.notes.push_back(std::string("OFF: not part of the page's ") + kind);
        } else if (n > 0) {
            p.notes.push_back(std::string("one section of the page's ") + kind);
        }
    }
    // The shape belongs to the whole filter, so the note goes on its first line alone. It also
    // appears for close Qs when the device's sections are not of the cookbook form.
    if (!close || !device.cookbookSections) {
        placements[cascade.placements.front()].notes.push_back(
            std::string(page.filterShapeEdited ? "nearest shape: "
                                               : "the page's filter keeps its shape: ") +
            FilterShapeText(shape.family, shape.slope));
    }
}

// Must agree with PlaceBand, which places whatever is not a shelf as a peak.
bool IsBandFilter(TextType type) {
    return type == TextType::Peak || type == TextType::LowShelf || type == TextType::HighShelf;
}

std::string ListNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

void PageNotes(const ParameterImage& image, const EqPage& page, const EqText& text,
               const std::vector<Placement>& placements, const BandRange& range,
               FitReport& report) {
    if (text.hasPreamp)
        report.notes.push_back("Preamp " + Format("%.1f", text.preampDb) +
                               " dB is not applied: the page has no preamp, and the "
                               "comparison leaves it out.");
    // OFF lines count as placed too, so a filter they switched off is not described as kept.
    const auto placed = [&](Target t) {
        return std::any_of(placements.begin(), placements.end(),
                           [t](const Placement& p) { return p.target == t; });
    };
    const auto keptFilter = [&](std::optional<std::size_t> index, Target t, const char* kind) {
        if (!index || placed(t)) return;
        const Filter filter = FilterAt(image, *index);
        // A filter standing at its off position has no part in the response and needs no mention.
        if (filter.FreqIndex == OffIndex(t == Target::LowPass)) return;
        report.notes.push_back(std::string("The page's ") + kind + " at " +
                               Format("%.1f Hz", FreqIndexToHz(filter.FreqIndex)) +
                               " is not in the text; it stays and is part of the device's "
                               "response.");
    };
    keptFilter(page.hpf, Target::HighPass, "high-pass");
    keptFilter(page.lpf, Target::LowPass, "low-pass");
    const int count = static_cast<int>(EqualizerOf(page.eq).bandCount);
    // The range counts from 0, the message from 1.
    if (range.first > 0 || range.last < count - 1)
        report.notes.push_back("Bands outside " + std::to_string(range.first + 1) + " to " +
                               std::to_string(range.last + 1) +
                               " stay as they are and are part of the device's response.");
}

}  // namespace

// Judges the worst chart frequency, not the RMS value, so one narrow miss is enough to fail. It
// means something only after CompareResponses has filled in largestDb.
bool FitReport::closeFit() const {
    return largestDb <= kCloseFitDb;
}

// Turns the options' bands, counted from 1 with both ends included, into a range counted from 0; a
// lastBand of 0 means the page's last band. With ten bands, 3 and 0 give {2, 9}, while 5 and 4
// give nothing.
std::optional<BandRange> ResolveBands(const EqPage& page, const ImportOptions& options) {
    const int count = static_cast<int>(EqualizerOf(page.eq).bandCount);
    const int last = options.lastBand == 0 ? count : options.lastBand;
    if (options.firstBand < 1 || last > count || options.firstBand > last) return std::nullopt;
    return BandRange{options.firstBand - 1, last - 1};
}

ImportResult ImportEq(const ParameterImage& image, const EqPage& page, const EqText& text,
                      const ImportOptions& options) {
    // Starts with the input image, so both refusals below return it unchanged.
    ImportResult result{std::nullopt, image, {}};
    const EqualizerRange& eq = EqualizerOf(page.eq);
    result.report.pageTitle = std::string(PageTitle(page.page));
    const std::optional<BandRange> range = ResolveBands(page, options);
    if (!range) {
        result.refusal = "bands " + std::to_string(options.firstBand) + ".." +
                         std::to_string(options.lastBand) + " are not within the " +
                         std::to_string(eq.bandCount) + " bands of " + result.report.pageTitle;
        return result;
    }
    result.report.firstBand = range->first + 1;
    result.report.lastBand = range->last + 1;

    ParameterImage out = image;
    std::vector<std::string> leftOver;
    int nextBand = range->first;
    Cascade highPass = CascadeFor(Target::HighPass, page.hpf);
    Cascade lowPass = CascadeFor(Target::LowPass, page.lpf);
    for (std::size_t i = 0; i < text.filters.size(); ++i) {
        const TextFilter& f = text.filters[i];
        Placement p;
        p.filter = i;
        if (IsBandFilter(f.type)) {
            // The loop goes on after the bands run out, so that the refusal can name all the
            // filters left over.
            if (nextBand > range->last) {
                leftOver.push_back(FilterName(f));
                continue;
            }
            p.target = Target::Band;
            p.band = nextBand++;
            const std::size_t at = BandOffset(eq.firstBand + static_cast<std::size_t>(p.band));
            // Read from the image first, so a shelf keeps the band's bandwidth step and a bypassed
            // band its bypass value.
            EqBand band = ReadEqBand(out, at);
            PlaceBand(f, band, p);
            WriteEqBand(out, at, band);
        } else if (f.type == TextType::HighPass || f.type == TextType::LowPass) {
            Cascade& cascade = f.type == TextType::LowPass ? lowPass : highPass;
            p.target = cascade.target;
            // A filter kind the page lacks gets a note and does not refuse the import, unlike a
            // shortage of bands or a second cutoff step.
            if (!cascade.filterIndex) {
                p.target = Target::None;
                p.notes.push_back(std::string("not representable: the page has no ") +
                                  (f.type == TextType::LowPass ? "low-pass" : "high-pass") +
                                  " filter");
            } else if (!TakeLine(cascade, f, result.report.placements.size(), p)) {
                leftOver.push_back(FilterName(f));
                continue;
            }
        } else {
            // The line is not placed but still counts in the comparison, which takes in all of the
            // text's filters, so its absence can show as a difference.
            p.notes.push_back(
                "not representable on a band: the device's bands are peaks and "
                "shelves");
        }
        // TakeLine has already stored this element's index as the list's size, so nothing else may
        // be added to the list between that call and this one.
        result.report.placements.push_back(std::move(p));
    }
    if (!leftOver.empty()) {
        result.refusal = "too many filters for " + result.report.pageTitle + " (bands " +
                         std::to_string(range->first + 1) + " to " +
                         std::to_string(range->last + 1) + (page.hpf ? ", one high-pass" : "") +
                         (page.lpf ? ", one low-pass" : "") + "): " + ListNames(leftOver) +
                         (leftOver.size() > 1 ? " are" : " is") + " left over";
        return result;
    }
    // The cascades wait until here because the choice of shape needs the Qs of all their lines.
    ApplyCascade(highPass, page, text, out, result.report.placements);
    ApplyCascade(lowPass, page, text, out, result.report.placements);
    if (!options.keepOtherBands) {
        // Unused bands within the range are flattened by their gain alone; type, frequency,
        // bandwidth and bypass state stay. With range 0 to 9 and four filters placed, these are
        // bands 4 to 9.
        for (int b = nextBand; b <= range->last; ++b) {
            const std::size_t at = BandOffset(eq.firstBand + static_cast<std::size_t>(b));
            WriteI16(out, at + eq_band::Gain, 0);
        }
    }
    PageNotes(out, page, text, result.report.placements, *range, result.report);
    CompareResponses(out, page, text, result.report);
    result.image = out;
    return result;
}

// Takes in the whole page, including bands outside the import range and filters the text does not
// name, since these shape the sound as well. The sections act in series, so their dB values are
// added.
double PageResponseDb(const ParameterImage& image, const EqPage& page, float hz) {
    const EqualizerRange& eq = EqualizerOf(page.eq);
    double sum = 0.0;
    for (std::size_t b = 0; b < eq.bandCount; ++b) {
        const EqBand band = Band(image, eq.firstBand + b);
        if (band.BandOn != kBandActive) continue;
        const Biquad section = BandCoefficients(band);
        sum += ResponseDb(&section, 1, hz);
    }
    for (const std::optional<std::size_t>& index : {page.hpf, page.lpf}) {
        if (!index) continue;
        sum += ResponseDb(FilterSections(FilterAt(image, *index)).view(), hz);
    }
    return sum;
}

void CompareResponses(const ParameterImage& image, const EqPage& page, const EqText& text,
                      FitReport& report) {
    // Starting below zero makes the first chart point set largestAtHz even when the two responses
    // agree exactly.
    double largest = -1.0, squares = 0.0;
    for (const float hz : ChartFrequencies()) {
        // Both sides are floored before subtracting: -40 dB against a notch's minus infinity
        // counts as 80 dB, and two infinities cannot produce a NaN.
        const double realised = std::max(PageResponseDb(image, page, hz), kFloorDb);
        const double asked = std::max(CookbookResponseDb(text.filters, hz), kFloorDb);
        const double difference = std::fabs(realised - asked);
        squares += difference * difference;
        if (difference > largest) {
            largest = difference;
            report.largestAtHz = hz;
        }
    }
    report.largestDb = largest;
    // The divisor must equal the number of frequencies the loop visits for this to be their mean.
    report.rmsDb = std::sqrt(squares / static_cast<double>(kChartPointCount));
}

}  // namespace kdsp::eq
