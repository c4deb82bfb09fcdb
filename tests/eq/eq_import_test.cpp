// A filter text onto a page: the nearest device steps with the notes that explain them, the
// bands left over or refused, the page's filters, the fit figures against an independent
// computation, and export then import giving back every page's bands.
#include "eq/eq_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/filter_math.h"
#include "core/value_scales.h"
#include "eq/eq_export.h"
#include "eq/fit_report.h"

namespace kdsp::eq {
namespace {

using ::testing::HasSubstr;
using Target = Placement::Target;

// Feeds filter texts through ParseEqText and ImportEq onto named pages and compares the returned
// image and report with expected device steps. ImportEq hands back a changed copy, so each check
// can set the result against the image that went in. The small helpers turn a page and a band
// number into a stored record; the parameter tables cover single bands, page filters and fit
// figures. The fit figures are recomputed here from a separate formula, and the round trip at the
// end uses ExportEq as the source of the text.
const EqPage& PageNamed(const char* name) {
    const EqPage* page = FindEqPage(name);
    EXPECT_NE(page, nullptr) << name;
    return *page;
}

// The band number counts from 0 within the page and is shifted by the page's first band in the
// image. The main page starts at 28, so its band 2 is record 30.
EqBand BandOf(const ParameterImage& image, const EqPage& page, int band) {
    return Band(image, EqualizerOf(page.eq).firstBand + static_cast<std::size_t>(band));
}

// Joins the notes so that a substring check finds its text in whichever note holds it.
std::string AllNotes(const Placement& p) {
    std::string out;
    for (const std::string& n : p.notes) out += n + "; ";
    return out;
}

// One filter line and the record it must leave in the page's first band.
struct BandCase {
    const char* line;
    uint16_t freqIndex;
    uint8_t qIndex;  // checked for peaks only
    // In tenths of a dB: -60 is -6.0 dB.
    int16_t gain;
    uint8_t type;
    uint8_t on;
    const char* note;  // "" when the band follows the text without a note
};

class BandMapping : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandMapping, NearestStepsAndNotes) {
    const BandCase& c = GetParam();
    const EqPage& page = PageNamed("main");
    const ImportResult r = ImportEq(DefaultImage(), page, ParseEqText(c.line));
    // The streamed refusal is evaluated only when the check fails, so it is not dereferenced while
    // empty.
    ASSERT_FALSE(r.refusal) << *r.refusal;
    ASSERT_EQ(r.report.placements.size(), 1u);
    const Placement& p = r.report.placements[0];
    EXPECT_EQ(p.target, Target::Band);
    const EqBand band = BandOf(r.image, page, 0);
    EXPECT_EQ(band.FreqIndex, c.freqIndex);
    if (c.type == kBandPeak) {
        EXPECT_EQ(band.QIndex, c.qIndex);
    } else {
        EXPECT_EQ(band.QIndex, BandOf(DefaultImage(), page, 0).QIndex) << "a shelf's step stays";
    }
    EXPECT_EQ(band.Gain, c.gain);
    EXPECT_EQ(band.BandType, c.type);
    EXPECT_EQ(band.BandOn, c.on);
    // The report has to state what the device will do, not what the text asked for: for 1010 Hz it
    // gives the frequency of index 204, about 1019.44 Hz.
    EXPECT_DOUBLE_EQ(p.realisedHz, FreqIndexToHz(c.freqIndex));
    EXPECT_DOUBLE_EQ(p.realisedGainDb, c.gain / 10.0);
    // An empty note in the table is a demand for no notes at all, not a skipped check.
    if (*c.note == '\0') {
        EXPECT_TRUE(p.notes.empty()) << AllNotes(p);
    } else {
        EXPECT_THAT(AllNotes(p), HasSubstr(c.note));
    }
}

// Frequency steps are 1/36 octave: 4000 Hz lies two octaves above 1000 Hz, so its index is 203 +
// 72 = 275. The tie at -4.25 dB goes away from zero, to -43. Later rows push one value past its
// range and expect the end value with a note: gain -240 to 120, frequency index 0 to 359, Q step 0
// (narrowest) to 59 (widest). Shelves have their own limits, index 275 at most for a low shelf and
// 203 at least for a high one. The 0 in a shelf's Q column is not compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandMapping,
    ::testing::Values(
        // On the steps: 1 kHz is index 203, one octave (Q sqrt 2) is step 19.
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain -6 dB Q 1.41421", 203, 19, -60, kBandPeak, 1, ""},
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain -6 dB BW Oct 1.0", 203, 19, -60, kBandPeak, 1,
                 ""},
        // 1010 Hz lies nearer 1019.44 (index 204) than 1000; Q 4 nearer step 6 (Q 4.11) than
        // step 7 (Q 3.60); 0.52 octave nearer step 9 (0.50) than step 10 (0.55).
        BandCase{"Filter 1: ON PK Fc 1010 Hz Gain 10 dB Q 4", 204, 6, 100, kBandPeak, 1, ""},
        BandCase{"Filter 1: ON PK Fc 1010 Hz Gain 10 dB BW Oct 0.52", 204, 9, 100, kBandPeak, 1,
                 ""},
        // Tenths round to the nearest.
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain -4.25 dB Q 1.41421", 203, 19, -43, kBandPeak, 1,
                 ""},
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain -4.24 dB Q 1.41421", 203, 19, -42, kBandPeak, 1,
                 ""},
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain 15 dB Q 1.41421", 203, 19, 120, kBandPeak, 1,
                 "gain limited"},
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain -30 dB Q 1.41421", 203, 19, -240, kBandPeak, 1,
                 "gain limited"},
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain 1 dB Q 50", 203, 0, 10, kBandPeak, 1,
                 "narrower than"},
        BandCase{"Filter 1: ON PK Fc 1000 Hz Gain 1 dB Q 0.2", 203, 59, 10, kBandPeak, 1,
                 "wider than"},
        BandCase{"Filter 1: ON PK Fc 10 Hz Gain 1 dB Q 1.41421", 0, 19, 10, kBandPeak, 1,
                 "below the lowest step"},
        BandCase{"Filter 1: ON PK Fc 23900 Hz Gain 1 dB Q 1.41421", 359, 19, 10, kBandPeak, 1,
                 "above the highest step"},
        BandCase{"Filter 1: OFF PK Fc 1000 Hz Gain 2 dB Q 1.41421", 203, 19, 20, kBandPeak, 0,
                 "bypassed"},
        BandCase{"Filter 1: ON LS Fc 250 Hz Gain 3 dB", 131, 0, 30, kBandLowShelf, 1, ""},
        BandCase{"Filter 1: ON LSC Fc 8000 Hz Gain 3 dB", 275, 0, 30, kBandLowShelf, 1,
                 "low shelf goes up to 4000 Hz"},
        BandCase{"Filter 1: ON HSC Fc 100 Hz Gain -2 dB", 203, 0, -20, kBandHighShelf, 1,
                 "high shelf starts at 1000 Hz"},
        BandCase{"Filter 1: ON HS Fc 4000 Hz Gain -2 dB Q 2", 275, 0, -20, kBandHighShelf, 1,
                 "Q 0.707 only"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EqImport, FiltersFillTheBandsInOrderAndTheRestGoFlatUnlessKept) {
    const EqPage& page = PageNamed("main");
    ParameterImage image = DefaultImage();
    // All five bands start at 5.0 dB, so a band left alone (50) can be told from one set flat (0).
    for (int b = 0; b < 5; ++b) WriteI16(image, BandOffset(28 + b) + eq_band::Gain, 50);
    const EqText text = ParseEqText(
        "Filter 1: ON PK Fc 100 Hz Gain -1 dB Q 1\nFilter 2: ON PK Fc 200 Hz Gain -2 dB Q 1\n");

    const ImportResult flat = ImportEq(image, page, text);
    const ImportResult kept = ImportEq(image, page, text, {.keepOtherBands = true});
    // The range counts from 1 and includes both ends. Bands outside it keep their 50 even though
    // keepOtherBands is not set.
    const ImportResult ranged = ImportEq(image, page, text, {.firstBand = 3, .lastBand = 4});
    const std::vector<int16_t> flatGains{-10, -20, 0, 0, 0};
    const std::vector<int16_t> keptGains{-10, -20, 50, 50, 50};
    const std::vector<int16_t> rangedGains{50, 50, -10, -20, 50};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(BandOf(flat.image, page, b).Gain, flatGains[b]) << b;
        EXPECT_EQ(BandOf(kept.image, page, b).Gain, keptGains[b]) << b;
        EXPECT_EQ(BandOf(ranged.image, page, b).Gain, rangedGains[b]) << b;
    }
    // A placement counts bands from 0 while the report's range counts from 1, so band 2 here is
    // the range's first band, 3.
    EXPECT_EQ(ranged.report.placements[0].band, 2);
    EXPECT_EQ(ranged.report.firstBand, 3);
    EXPECT_EQ(ranged.report.lastBand, 4);
    // Nothing outside the page's band records changes.
    for (std::size_t at = 0; at < kImageSize; ++at) {
        // The skipped 40 bytes are the five band records of 8 bytes each; each other byte of the
        // image must be as it was.
        if (at >= offset::MainEq && at < offset::MainEq + 40) continue;
        ASSERT_EQ(flat.image.bytes[at], image.bytes[at]) << at;
    }
}

// An import is all or nothing: three peaks and one high-pass would fit, yet a single filter left
// over refuses the whole text and returns the image unchanged. Filter 7 is left over because 90 Hz
// falls on another step than 80 Hz, so the two high-passes cannot be sections of one cascade.
TEST(EqImport, TooManyFiltersAreRefusedByNameAndChangeNothing) {
    const EqPage& page = PageNamed("echo");  // 3 bands, a high-pass and a low-pass
    std::string text;
    for (int i = 1; i <= 5; ++i)
        text += "Filter " + std::to_string(i) + ": ON PK Fc 1000 Hz Gain 1 dB Q 1\n";
    text += "Filter 6: ON HP Fc 80 Hz\nFilter 7: ON HP Fc 90 Hz\n";
    const ImportResult r = ImportEq(DefaultImage(), page, ParseEqText(text));
    ASSERT_TRUE(r.refusal);
    EXPECT_THAT(*r.refusal, HasSubstr("Filter 4 (line 4), Filter 5 (line 5), Filter 7 (line 7)"));
    EXPECT_THAT(*r.refusal, HasSubstr("bands 1 to 3"));
    EXPECT_EQ(r.image, DefaultImage());

    // Cutting the text before "Filter 3" leaves two peaks for a range of one band, so the range
    // and not the page's size decides what is left over.
    const ImportResult narrow =
        ImportEq(DefaultImage(), page, ParseEqText(text.substr(0, text.find("Filter 3"))),
                 {.firstBand = 2, .lastBand = 2});
    ASSERT_TRUE(narrow.refusal);
    EXPECT_THAT(*narrow.refusal, HasSubstr("Filter 2 (line 2) is left over"));

    // The three ranges start too low, end too high and run backwards. The text is empty, so the
    // refusal comes from the range alone.
    for (const ImportOptions bad : {ImportOptions{.firstBand = 0}, ImportOptions{.lastBand = 4},
                                    ImportOptions{.firstBand = 3, .lastBand = 2}}) {
        const ImportResult r2 = ImportEq(DefaultImage(), page, ParseEqText(""), bad);
        ASSERT_TRUE(r2.refusal);
        EXPECT_THAT(*r2.refusal, HasSubstr("not within the 3 bands"));
    }
}

// One text, the page it goes onto, and the page filter it must end up in.
struct FilterCase {
    const char* page;
    const char* line;
    Target target;
    // Empty when no filter may be written; the test then requires the whole image to be unchanged.
    std::optional<std::size_t> filterIndex;
    // The rows use type 0 for Butterworth, 1 for Bessel and 2 for Linkwitz-Riley, kind 0 for
    // high-pass and 1 for low-pass, slope 0 for 12 dB and 2 for 24 dB per octave. The fifth value
    // is not compared.
    Filter expected;  // FreqIndex, FilterType, FilterKind, Slope as stored afterwards
    const char* note;
};

class HighAndLowPass : public ::testing::TestWithParam<FilterCase> {};

TEST_P(HighAndLowPass, GoOntoThePageFilters) {
    const FilterCase& c = GetParam();
    ParameterImage image = DefaultImage();
    const ImportResult r = ImportEq(image, PageNamed(c.page), ParseEqText(c.line));
    ASSERT_FALSE(r.refusal) << *r.refusal;
    // Cascade rows hold two lines, so more than one placement is allowed; only the first is
    // inspected.
    ASSERT_GE(r.report.placements.size(), 1u);
    const Placement& p = r.report.placements[0];
    EXPECT_EQ(p.target, c.target);
    if (c.filterIndex) {
        const Filter f = FilterAt(r.image, *c.filterIndex);
        EXPECT_EQ(f.FreqIndex, c.expected.FreqIndex);
        EXPECT_EQ(f.FilterType, c.expected.FilterType);
        EXPECT_EQ(f.FilterKind, c.expected.FilterKind);
        EXPECT_EQ(f.Slope, c.expected.Slope);
    } else {
        EXPECT_EQ(r.image, image);
    }
    if (*c.note == '\0') {
        EXPECT_TRUE(p.notes.empty()) << AllNotes(p);
    } else {
        EXPECT_THAT(AllNotes(p), HasSubstr(c.note));
    }
}

namespace fi = filter_index;
// A filter that is ON must not land on an off position, so it moves one step inside: 15 Hz would
// be step 0 and becomes 1, and 22000 Hz would be step 359 and becomes 358. OFF uses step 0 on
// purpose. In the first cascade row 80 and 80.5 Hz both round to step 72, which is what joins
// them; the pair of Q values then selects family and slope.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighAndLowPass,
    ::testing::Values(
        // Output pages choose the family: Butterworth for HP, Linkwitz-Riley for Q 0.5,
        // Bessel for Q 0.6, always 12 dB/octave.
        FilterCase{"main",
                   "Filter 1: ON HP Fc 80 Hz",
                   Target::HighPass,
                   fi::MainHpf,
                   {72, 0, 0, 0, 1},
                   ""},
        FilterCase{"sub",
                   "Filter 1: ON LPQ Fc 80 Hz Q 0.5",
                   Target::LowPass,
                   fi::SubLpf,
                   {72, 2, 1, 0, 1},
                   ""},
        FilterCase{"sub",
                   "Filter 1: ON LPQ Fc 80 Hz Q 0.6",
                   Target::LowPass,
                   fi::SubLpf,
                   {72, 1, 1, 0, 1},
                   "Bessel"},
        // The mic and effect filters keep their family and slope.
        FilterCase{"mic",
                   "Filter 1: ON HPQ Fc 80 Hz Q 0.5",
                   Target::HighPass,
                   fi::MicHpf,
                   {72, 0, 0, 0, 1},
                   "keeps its shape"},
        FilterCase{"echo",
                   "Filter 1: ON LP Fc 8000 Hz",
                   Target::LowPass,
                   fi::EchoLpf,
                   {311, 0, 1, 0, 1},
                   ""},
        // The end steps are the off positions.
        FilterCase{"main",
                   "Filter 1: ON HP Fc 15 Hz",
                   Target::HighPass,
                   fi::MainHpf,
                   {1, 0, 0, 0, 1},
                   "off position"},
        FilterCase{"center",
                   "Filter 1: ON LP Fc 22000 Hz",
                   Target::LowPass,
                   fi::CenterLpf,
                   {358, 0, 1, 0, 1},
                   "off position"},
        FilterCase{"center",
                   "Filter 1: OFF HP Fc 80 Hz",
                   Target::HighPass,
                   fi::CenterHpf,
                   {0, 2, 0, 2, 1},
                   "switched off"},
        FilterCase{
            "music", "Filter 1: ON HP Fc 80 Hz", Target::None, std::nullopt, {}, "no high-pass"},
        // Lines at one step are the sections of one cascade: two Q 0.707 sections are the
        // 24 dB Linkwitz-Riley, Q 1.31 and 0.54 the 24 dB Butterworth.
        FilterCase{"main",
                   "Filter 1: ON HPQ Fc 80 Hz Q 0.7071\nFilter 2: ON HPQ Fc 80.5 Hz Q 0.7071",
                   Target::HighPass,
                   fi::MainHpf,
                   {72, 2, 0, 2, 1},
                   ""},
        FilterCase{"surround",
                   "Filter 1: ON HPQ Fc 80 Hz Q 0.5412\nFilter 2: ON HPQ Fc 80 Hz Q 1.3066",
                   Target::HighPass,
                   fi::SurroundHpf,
                   {72, 0, 0, 2, 1},
                   ""},
        FilterCase{
            "main", "Filter 1: ON LP Fc 80 Hz", Target::None, std::nullopt, {}, "no low-pass"},
        FilterCase{"main",
                   "Filter 1: ON NO Fc 60 Hz Q 5",
                   Target::None,
                   std::nullopt,
                   {},
                   "not representable on a band"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The cookbook's closed form of |H|^2 with phi = sin^2(w/2), independent of the complex
// evaluation the importer uses.
double IndependentPeakDb(double f0, double gainDb, double q, double hz) {
    const double w0 = 2 * std::numbers::pi * f0 / 48000.0;
    // The gain is divided by 40 because a enters the numerator as a and the denominator as 1/a. At
    // the centre frequency the ratio is a squared, which is the full gain.
    const double alpha = std::sin(w0) / (2 * q), a = std::pow(10.0, gainDb / 40.0);
    const double b0 = 1 + alpha * a, b1 = -2 * std::cos(w0), b2 = 1 - alpha * a;
    const double a0 = 1 + alpha / a, a1 = b1, a2 = 1 - alpha / a;
    // The angle is pi * hz / 48000, half of the angular frequency w, as the formula needs
    // sin^2(w/2).
    const double phi = std::pow(std::sin(std::numbers::pi * hz / 48000.0), 2);
    // Squared magnitude of c0 + c1 z^-1 + c2 z^-2 on the unit circle. At 0 Hz phi is 0 and it
    // reduces to (c0 + c1 + c2)^2; at half the sample rate phi is 1 and it becomes (c0 - c1 +
    // c2)^2.
    const auto power = [phi](double c0, double c1, double c2) {
        return std::pow(c0 + c1 + c2, 2) - 4 * (c0 * c1 + 4 * c0 * c2 + c1 * c2) * phi +
               16 * c0 * c2 * phi * phi;
    };
    // The factor is 10 and not 20 because the powers are squared already.
    return 10 * std::log10(power(b0, b1, b2)) - 10 * std::log10(power(a0, a1, a2));
}

struct Figures {
    double largest = 0, at = 0, rms = 0;
};

// Works out the report's figures as the distance between the stored band's response and the wanted
// peak. The band's side goes through BandCoefficients and ResponseDb; the wanted side comes from
// the closed form above.
Figures Expected(double f0, double gainDb, double q, const EqBand& band) {
    Figures out;
    double squares = 0;
    const Biquad section = BandCoefficients(band);
    for (const float hz : ChartFrequencies()) {
        const double d =
            std::fabs(ResponseDb(&section, 1, hz) - IndependentPeakDb(f0, gainDb, q, hz));
        squares += d * d;
        // The strict comparison keeps the first frequency that reaches the largest difference.
        if (d > out.largest) out.largest = d, out.at = hz;
    }
    // The divisor is fixed, so this is a true root mean square only while ChartFrequencies()
    // yields 362 points.
    out.rms = std::sqrt(squares / 362);
    return out;
}

struct FitCase {
    const char* line;
    double f0, gainDb, q;
    // Field order is gain in tenths, frequency index, Q step, type and on flag, followed by one
    // last field.
    EqBand realised;
    bool close;
};

class FitFigures : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitFigures, MatchAnIndependentComputation) {
    const FitCase& c = GetParam();
    const EqText text = ParseEqText(c.line);
    const ImportResult r = ImportEq(DefaultImage(), PageNamed("music"), text);
    ASSERT_FALSE(r.refusal);
    // Record 15 is the music page's first band. The whole record is compared before the figures,
    // since the expected figures are computed from it.
    EXPECT_EQ(Band(r.image, 15), c.realised);
    const Figures want = Expected(c.f0, c.gainDb, c.q, c.realised);
    EXPECT_NEAR(r.report.largestDb, want.largest, 1e-6);
    // Compared in single precision, because the chart frequencies are floats.
    EXPECT_FLOAT_EQ(static_cast<float>(r.report.largestAtHz), static_cast<float>(want.at));
    EXPECT_NEAR(r.report.rmsDb, want.rms, 1e-6);
    EXPECT_EQ(r.report.closeFit(), c.close);
    const std::string printed = FitReportText(r.report, text, "eq.txt");
    // The phrase "within 1 dB" has to appear exactly when the fit is not close, so its absence
    // must equal the close flag.
    EXPECT_EQ(printed.find("within 1 dB") == std::string::npos, c.close) << printed;
}

// The second row is off the steps in both frequency and Q and still counts as close. In the third,
// 3050 Hz goes to index 261, about 3055 Hz; with so narrow a cut that small shift is enough to
// lose the close fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitFigures,
    ::testing::Values(
        // On the steps the two responses differ only by single precision.
        FitCase{"Filter 1: ON PK Fc 1000 Hz Gain -6 dB Q 1.414213562",
                1000,
                -6,
                1.414213562,
                {-60, 203, 19, 0, 1, 0},
                true},
        FitCase{
            "Filter 1: ON PK Fc 1010 Hz Gain 10 dB Q 4", 1010, 10, 4, {100, 204, 6, 0, 1, 0}, true},
        // A narrow deep cut between two steps is missed by several dB.
        FitCase{"Filter 1: ON PK Fc 3050 Hz Gain -20 dB Q 25",
                3050,
                -20,
                25,
                {-200, 261, 0, 0, 1, 0},
                false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The table test would also pass if both computations shared a large difference; this bounds the
// difference itself. One octave is used because it falls exactly on Q step 19.
TEST(EqImport, OnTheStepsTheDifferenceIsOnlyRounding) {
    const ImportResult r = ImportEq(DefaultImage(), PageNamed("music"),
                                    ParseEqText("Filter 1: ON PK Fc 1000 Hz Gain -6 dB BW Oct 1"));
    EXPECT_LT(r.report.largestDb, 1e-3);
}

TEST(EqImport, ReportListsSkippedLinesPreampAndKeptFilters) {
    ParameterImage image = DefaultImage();
    // Index 50 lies 153 steps below 1000 Hz, which gives the 52.6 Hz expected in the report. The
    // 250.0 Hz low-pass is the default image's own.
    WriteU16(image, FilterOffset(filter_index::SubHpf), 50);
    const EqText text = ParseEqText(
        "Preamp: -3.5 dB\nRoom EQ V5.20\nFilter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10\n");
    const ImportResult r = ImportEq(image, PageNamed("sub"), text);
    const std::string printed = FitReportText(r.report, text, "room.txt");
    EXPECT_THAT(printed, HasSubstr("Fit of room.txt on Subwoofer Output, bands 1 to 5:"));
    // The printed line sets the request beside the result: 63 Hz goes to 62.5 Hz, four octaves
    // below 1000 Hz.
    EXPECT_THAT(
        printed,
        HasSubstr("Filter 1 (line 3): PK 63.0 Hz -4.2 dB Q 2.100 -> band 1: PK 62.5 Hz -4.2 dB"));
    EXPECT_THAT(printed, HasSubstr("Skipped line 2: not a filter or preamp line: Room EQ V5.20"));
    EXPECT_THAT(printed, HasSubstr("Preamp -3.5 dB is not applied"));
    EXPECT_THAT(printed, HasSubstr("high-pass at 52.6 Hz is not in the text"));
    EXPECT_THAT(printed, HasSubstr("low-pass at 250.0 Hz is not in the text"));
    // The sub's low-pass stays, so the device cannot follow the text's flat top end.
    EXPECT_FALSE(r.report.closeFit());
}

// Every band different, shelves within their limits, some bypassed.
ParameterImage VariedImage() {
    ParameterImage image = DefaultImage();
    for (std::size_t b = 0; b < kBandCount; ++b) {
        EqBand band;
        // Types cycle through the three kinds, and the frequency range follows the type: 0 to 275
        // for low shelves, 203 to 359 for high shelves, 0 to 359 for peaks. An index outside these
        // would be limited on import and break the round trip.
        band.BandType = static_cast<uint8_t>(b % 3);
        band.FreqIndex =
            static_cast<uint16_t>(band.BandType == kBandLowShelf    ? 7 * b % 276
                                  : band.BandType == kBandHighShelf ? 203 + 11 * b % 157
                                                                    : 13 * b % 360);
        band.QIndex = static_cast<uint8_t>(17 * b % 60);
        // Covers -240 to 120, the range the import accepts. The sum is unsigned and wraps, and the
        // cast brings the negative value back: band 1 gives 23 - 240 = -217.
        band.Gain = static_cast<int16_t>(-240 + 23 * b % 361);
        band.BandOn = b % 4 == 3 ? 0 : 1;
        WriteEqBand(image, BandOffset(b), band);
    }
    for (std::size_t f = 0; f < kFilterCount; ++f) {
        Filter filter = FilterAt(image, f);
        filter.FreqIndex = static_cast<uint16_t>(40 + 29 * f);
        filter.FilterType = static_cast<uint8_t>(f % 3);
        // Gives 0 or 2, the two slopes the import can choose between. FilterKind is left as the
        // default image has it.
        filter.Slope = static_cast<uint8_t>(f % 2 * 2);
        WriteFilter(image, FilterOffset(f), filter);
    }
    return image;
}

TEST(EqRoundTrip, ExportThenImportGivesBackEveryPagesBands) {
    const ParameterImage image = VariedImage();
    for (const EqPage& page : EqPages()) {
        SCOPED_TRACE(page.name);
        const EqText text = ParseEqText(ExportEq(image, page));
        // No exported line may be skipped, or a band could vanish without the cause being seen.
        EXPECT_TRUE(text.skipped.empty()) << text.skipped.front().text;
        // Into the same image: everything as it was.
        const ImportResult same = ImportEq(image, page, text);
        ASSERT_FALSE(same.refusal) << *same.refusal;
        // The whole image is compared, so this also shows that the import leaves everything
        // outside the page alone.
        EXPECT_EQ(same.image, image);
        // Into the default image: the same bands (a shelf's unused step is the default's).
        const ImportResult fresh = ImportEq(DefaultImage(), page, text);
        ASSERT_FALSE(fresh.refusal) << *fresh.refusal;
        for (std::size_t b = 0; b < EqualizerOf(page.eq).bandCount; ++b) {
            EqBand want = BandOf(image, page, static_cast<int>(b));
            const EqBand got = BandOf(fresh.image, page, static_cast<int>(b));
            // The text does not carry a shelf's Q step, so the imported one is taken over and the
            // other fields still have to match.
            if (want.BandType != kBandPeak) want.QIndex = got.QIndex;
            EXPECT_EQ(got, want) << "band " << b + 1;
        }
        for (const std::optional<std::size_t> f : {page.hpf, page.lpf}) {
            if (!f) continue;
            // Only the output pages set a filter's family and slope.
            Filter want = FilterAt(image, *f);
            const Filter got = FilterAt(fresh.image, *f);
            // Where a page does not edit the filter's shape, type and slope stay those of the
            // default image; frequency and kind are still compared.
            if (!page.filterShapeEdited) want.FilterType = got.FilterType, want.Slope = got.Slope;
            EXPECT_EQ(got, want) << "filter " << *f;
        }
    }
}

}  // namespace
}  // namespace kdsp::eq
