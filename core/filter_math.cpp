// Every coefficient and every named intermediate is rounded to single precision where it is
// computed (the F() calls); the expressions between them are evaluated in double.
#include "core/filter_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/value_scales.h"

namespace kdsp {
namespace {

#include "core/bessel_correction_table.inc"

constexpr float F(double x) {
    return static_cast<float>(x);
}

// Sine and cosine of a single-precision angle, computed in double: 1 - cos w near 0 Hz needs
// the extra digits even though the angle itself is single precision.
double Sin(float w) {
    return std::sin(static_cast<double>(w));
}
double Cos(float w) {
    return std::cos(static_cast<double>(w));
}

// Scales the sine term of the low-pass and the 1 + cos w terms of the high-pass in BesselFirst. It
// belongs with the r of the Bessel 18 dB row: 0.9416 * 1.0620221 = 1.
constexpr float kBesselFirstOrderDamping = 0.9416f;
constexpr double kDbPerGainStep = 0.1;
constexpr double kAmplitudeExponent = 0.025;  // A = 10^(dB / 40)
constexpr uint8_t kFallbackSlope = 0;         // a slope beyond the table draws as 12 dB

enum class Section { Identity, SecondOrder, FirstOrder, BesselSecond, BesselFirst };

// What damping means depends on kind. The first-order kinds and Identity read neither number, so
// their helpers fill in neutral values.
struct SectionSpec {
    Section kind = Section::Identity;
    double damping = 0.0;  // k of a second-order section, p of a Bessel one
    double ratio = 1.0;    // r of a Bessel second-order section
};

// Rows that list two sections leave the last two as Identity, so a loop over all four slots must
// skip those, as CascadeShapeOf does.
struct CascadeSpec {
    std::array<SectionSpec, kMaxFilterSections> sections;
};

// k is 1/Q: the single Butterworth section with k = 1.41421 has a Q of 0.7071.
constexpr SectionSpec S2(double k) {
    return {Section::SecondOrder, k, 1.0};
}
constexpr SectionSpec S1() {
    return {Section::FirstOrder, 0.0, 1.0};
}
constexpr SectionSpec SB(float p, float r) {
    return {Section::BesselSecond, p, r};
}
constexpr SectionSpec SB1() {
    return {Section::BesselFirst, 0.0, 1.0};
}
constexpr SectionSpec I() {
    return {};
}

// The square root of 2, the damping of a second-order Butterworth section. Two such sections in
// series make the 24 dB Linkwitz-Riley filter, which is 6 dB down at the cut-off.
constexpr double kLrQ0707Damping = 1.414213562373095;

// [family][slope]: Butterworth, Bessel, Linkwitz-Riley.
constexpr CascadeSpec kCascades[3][kSlopeCount] = {
    {
        {{S2(1.4142135623730951), I()}},
        {{S2(1.0), S1()}},
        {{S2(0.76536686473018), S2(1.84775906502257)}},
        {{S2(0.39018065f), S2(1.1111405f), S2(1.6629392f), S2(1.9615705f)}},
    },
    {
        {{SB(1.7320508f, 1.0f), I()}},
        {{SB(1.4912808f, 1.0620221f), SB1()}},
        {{SB(1.8095176f, 0.8919854f), SB(1.3144224f, 1.1210946f)}},
        {{SB(1.8193663f, 0.84747326f), SB(1.6946502f, 0.89935207f), SB(1.4222764f, 1.0221778f),
          SB(0.92434806f, 1.2835648f)}},
    },
    {
        {{S2(2.0), I()}},
        {{S2(kLrQ0707Damping), S1()}},
        {{S2(kLrQ0707Damping), S2(kLrQ0707Damping)}},
        {{S2(1.8518518f), S2(0.74626863f), S2(1.8518518f), S2(0.74626863f)}},
    },
};

// Slope 0 needs one section but still reports two; the second is an identity and adds 0 dB.
std::size_t SectionCount(uint8_t slope) {
    return slope == kSlope48 ? 4 : 2;
}

// Zero of the low-pass (1 - cos w) or high-pass (1 + cos w) numerator, from the unrounded w.
float NumeratorScale(float w, bool lowPass) {
    // Takes the cosine afresh instead of the callers' rounded c. At 20 Hz, 1 - cos w is about
    // 3.4e-6 while floats just below 1 lie 6e-8 apart, so a rounded cosine would already spoil the
    // second digit.
    return lowPass ? F(1.0 - Cos(w)) : F(1.0 + Cos(w));
}

// The low-pass gets m/2 * (1 + z^-1)^2, a double zero at half the sample rate; the high-pass gets
// m/2 * (1 - z^-1)^2, a double zero at 0 Hz. a0 must be the value the caller divided a1 and a2 by,
// or the passband level shifts.
void SetSecondOrderNumerator(Biquad& q, float w, float a0, bool lowPass) {
    const float m = NumeratorScale(w, lowPass);
    q.b0 = F(m * 0.5 / a0);
    q.b2 = q.b0;
    q.b1 = lowPass ? F(m / a0) : F(-m / a0);
}

// alpha is sin w / (2Q) with k = 1/Q. High- and low-pass share the same poles and differ only in
// the numerator, and both have a passband gain of 1.
Biquad SecondOrder(double k, float w, bool lowPass) {
    const float s = F(Sin(w));
    const float c = F(Cos(w));
    const float alpha = F(s * k * 0.5);
    const float a0 = F(1.0 + alpha);
    Biquad q;
    q.a1 = F(-2.0 * c / a0);
    q.a2 = F((1.0 - alpha) / a0);
    SetSecondOrderNumerator(q, w, a0, lowPass);
    return q;
}

// Uses tan(w/2) = sin w / (1 + cos w) with the fraction multiplied out, so no tangent is computed.
// With a2 and b2 at zero the section fits the same Biquad as the others.
Biquad FirstOrder(float w, bool lowPass) {
    const float s = F(Sin(w));
    const float c = F(Cos(w));
    const float a0 = F(1.0 + c + s);
    Biquad q;
    q.a1 = F((s - c - 1.0) / a0);
    q.a2 = 0.0f;
    q.b2 = 0.0f;
    q.b0 = lowPass ? F(s / a0) : F((1.0 + Cos(w)) / a0);
    q.b1 = lowPass ? q.b0 : -q.b0;
    return q;
}

// With r = 1 this reduces to SecondOrder with k = p. Otherwise the passband gain of one section is
// 1/r, not 1; only the whole cascade comes out level, because the r values of a row (times the
// first-order damping, where there is one) multiply to 1. For 24 dB: 0.8919854 * 1.1210946 = 1.
// Changing one r alone shifts the level of the entire filter.
Biquad BesselSecond(double p, double r, float w, bool lowPass) {
    const float s = F(Sin(w));
    const float c = F(Cos(w));
    const float t = F(s * p * 0.5);
    const float e =
        lowPass ? F(((1.0 + r) + (1.0 - r) * c) * 0.5) : F(((1.0 + r) + (r - 1.0) * c) * 0.5);
    const float a0 = F(e + t);
    Biquad q;
    q.a1 = lowPass ? F(((r - 1.0) - (1.0 + r) * c) / a0) : F(((1.0 - r) - (1.0 + r) * c) / a0);
    q.a2 = F((e - t) / a0);
    SetSecondOrderNumerator(q, w, a0, lowPass);
    return q;
}

// Like FirstOrder but with a passband gain of 1/g, about 1.062, which the second-order section
// beside it in the 18 dB row cancels.
Biquad BesselFirst(float w, bool lowPass) {
    const double g = kBesselFirstOrderDamping;
    const float s = F(Sin(w));
    const float c = F(Cos(w));
    Biquad q;
    q.a2 = 0.0f;
    q.b2 = 0.0f;
    if (lowPass) {
        const float a0 = F((1.0 + c) + g * s);
        q.a1 = F((g * s - c - 1.0) / a0);
        q.b0 = F(s / a0);
        q.b1 = q.b0;
    } else {
        const float a0 = F(s + g + g * c);
        q.a1 = F(((s - g) - g * c) / a0);
        q.b0 = F((1.0 + Cos(w)) / a0);
        q.b1 = -q.b0;
    }
    return q;
}

// Bessel kinds take the corrected angle, the others the nominal one; swapping them would move the
// cut-off.
Biquad BuildSection(const SectionSpec& spec, float w, float wBessel, bool lowPass) {
    switch (spec.kind) {
        case Section::SecondOrder:
            return SecondOrder(spec.damping, w, lowPass);
        case Section::FirstOrder:
            return FirstOrder(w, lowPass);
        case Section::BesselSecond:
            return BesselSecond(spec.damping, spec.ratio, wBessel, lowPass);
        case Section::BesselFirst:
            return BesselFirst(wBessel, lowPass);
        case Section::Identity:
            break;
    }
    return Biquad{};
}

// Any value other than Butterworth or Bessel counts as Linkwitz-Riley, so the result can't index
// past the three rows of kCascades.
std::size_t FamilyOf(uint8_t filterType) {
    if (filterType == kFilterButterworth) return 0;
    if (filterType == kFilterBessel) return 1;
    return 2;
}

uint8_t UsableSlope(uint8_t slope) {
    return slope < kSlopeCount ? slope : kFallbackSlope;
}

// The low-pass is off from its off index upwards, the high-pass at exactly one index. Any kind
// that is not low-pass is handled as a high-pass, here and in BuildCascade.
bool IsOff(const Filter& filter) {
    const bool lowPass = filter.FilterKind == kFilterLowPass;
    return lowPass ? filter.FreqIndex >= kLowPassOffIndex : filter.FreqIndex == kHighPassOffIndex;
}

// Bessel sections run at the cut-off moved by F = 1 + e / 10000.
float BesselOmega(float w, uint16_t correction, bool lowPass) {
    // A correction of 500 gives a factor of 1.05: a 1000 Hz low-pass runs at 1050 Hz and a 1000 Hz
    // high-pass at about 952 Hz. Zero leaves the angle alone.
    const float factor = F(1.0 + correction * 0.0001);
    return lowPass ? F(static_cast<double>(w) * factor) : F(static_cast<double>(w) / factor);
}

FilterCascade BuildCascade(const Filter& filter, uint16_t correction, bool offPositions) {
    const uint8_t slope = UsableSlope(filter.Slope);
    FilterCascade cascade;
    cascade.count = SectionCount(slope);
    // The sections are still default identities here, so a filter that is off draws as a flat 0 dB
    // line with its usual section count. BesselSections passes false to get real sections at these
    // positions too.
    if (offPositions && IsOff(filter)) return cascade;
    const bool lowPass = filter.FilterKind == kFilterLowPass;
    const float w = FreqIndexToOmega(filter.FreqIndex);
    const float wBessel = BesselOmega(w, correction, lowPass);
    const CascadeSpec& spec = kCascades[FamilyOf(filter.FilterType)][slope];
    for (std::size_t i = 0; i < cascade.count; ++i) {
        cascade.sections[i] = BuildSection(spec.sections[i], w, wBessel, lowPass);
    }
    return cascade;
}

// At the centre frequency the gain is A squared, which is why A uses dB / 40: +6 dB gives A =
// 1.4125 and A * A = 1.995. Negating the gain turns A into 1/A, which swaps numerator and
// denominator, so a cut mirrors the boost.
Biquad Peak(float A, float alpha, float c) {
    const float a0 = F(1.0 + alpha / A);
    Biquad q;
    q.b0 = F((1.0 + alpha * A) / a0);
    q.b1 = F(-2.0 * c / a0);
    q.b2 = F((1.0 - alpha * A) / a0);
    q.a1 = q.b1;
    q.a2 = F((1.0 - alpha / A) / a0);
    return q;
}

// The gain is A squared at 0 Hz and 1 at half the sample rate. A arrives as a double so that the
// sums with it are evaluated in double.
Biquad LowShelf(double A, float beta, float s, float c) {
    const float a0 = F((A + 1) + (A - 1) * c + beta * s);
    Biquad q;
    q.b0 = F(A * ((A + 1) - (A - 1) * c + beta * s) / a0);
    q.b1 = F(2 * A * ((A - 1) - (A + 1) * c) / a0);
    q.b2 = F(A * ((A + 1) - (A - 1) * c - beta * s) / a0);
    q.a1 = F(-2 * ((A - 1) + (A + 1) * c) / a0);
    q.a2 = F(((A + 1) + (A - 1) * c - beta * s) / a0);
    return q;
}

// LowShelf with the sign of the cosine terms turned round: gain 1 at 0 Hz and A squared at half
// the sample rate.
Biquad HighShelf(double A, float beta, float s, float c) {
    const float a0 = F((A + 1) - (A - 1) * c + beta * s);
    Biquad q;
    q.b0 = F(A * ((A + 1) + (A - 1) * c + beta * s) / a0);
    q.b1 = F(-2 * A * ((A - 1) + (A + 1) * c) / a0);
    q.b2 = F(A * ((A + 1) + (A - 1) * c - beta * s) / a0);
    q.a1 = F(2 * ((A - 1) - (A + 1) * c) / a0);
    q.a2 = F(((A + 1) - (A - 1) * c - beta * s) / a0);
    return q;
}

}  // namespace

// Reads the same table as BuildCascade, so the description can't drift from the drawn curve.
// Butterworth at 24 dB, for example, gives Q values of 1.307 and 0.541 and no first-order section.
CascadeShape CascadeShapeOf(uint8_t family, uint8_t slope) {
    const CascadeSpec& spec =
        kCascades[FamilyOf(family)][slope < kSlopeCount ? slope : kFallbackSlope];
    CascadeShape shape;
    for (const SectionSpec& section : spec.sections) {
        switch (section.kind) {
            case Section::SecondOrder:
                shape.sectionQ[shape.secondOrderCount++] = 1.0 / section.damping;
                break;
            case Section::BesselSecond:
                shape.sectionQ[shape.secondOrderCount++] =
                    std::sqrt(section.ratio) / section.damping;
                shape.cookbookSections = false;
                break;
            case Section::FirstOrder:
            case Section::BesselFirst:
                shape.firstOrder = true;
                break;
            case Section::Identity:
                break;
        }
    }
    return shape;
}

Biquad BandCoefficients(const EqBand& band) {
    // Zero gain returns the exact identity, free of the rounding the formulas would leave.
    if (band.Gain == 0) return Biquad{};
    // A gain outside the field's range (from a damaged file) is drawn at the range limit, so
    // that the curve stays finite.
    const int gain = std::clamp<int>(band.Gain, kGainMin, kGainMax);
    // Gain is stored in tenths of a dB: 60 is 6.0 dB, and 60 * 0.1 * 0.025 = 0.15 gives A =
    // 1.4125.
    const float A = F(std::pow(10.0, gain * kDbPerGainStep * kAmplitudeExponent));
    const float w = FreqIndexToOmega(band.FreqIndex);
    const float s = F(Sin(w));
    const float c = F(Cos(w));
    const bool shelf = band.BandType == kBandLowShelf || band.BandType == kBandHighShelf;
    // Only a peak band reads its bandwidth step. A band type that is neither shelf is drawn as a
    // peak.
    const float q = shelf ? kShelfQ : BandwidthToQ(BandwidthHundredths(band.QIndex));
    const float alpha = F(s / (2.0 * q));
    const float beta = F(std::sqrt(static_cast<double>(A)) / q);
    if (band.BandType == kBandLowShelf) return LowShelf(A, beta, s, c);
    if (band.BandType == kBandHighShelf) return HighShelf(A, beta, s, c);
    return Peak(A, alpha, c);
}

// Index 203 is row 0 and 359 is row 156; higher ones stay on the last row. Without the early
// return, a lower index would go negative, turn into a huge size_t and land on the last row
// instead of the first.
std::size_t BesselRow(uint16_t freqIndex) {
    if (freqIndex < kBesselFirstIndex) return 0;
    return std::min<std::size_t>(freqIndex - kBesselFirstIndex, kBesselRows - 1);
}

// Falls back to the same slope as BuildCascade, so correction and sections match even for a slope
// beyond the table.
uint16_t BesselCorrection(bool lowPass, uint8_t slope, std::size_t row) {
    return kBesselCorrectionTable[lowPass ? 0 : 1][UsableSlope(slope)]
                                 [std::min(row, kBesselRows - 1)];
}

// Works on a copy with the family forced to Bessel, whatever type the caller's filter has.
FilterCascade BesselSections(const Filter& filter, uint16_t correction) {
    Filter bessel = filter;
    bessel.FilterType = kFilterBessel;
    return BuildCascade(bessel, correction, false);
}

FilterCascade FilterSections(const Filter& filter) {
    // Stays 0 for the other families, whose sections never use the corrected angle.
    uint16_t correction = 0;
    if (FamilyOf(filter.FilterType) == FamilyOf(kFilterBessel)) {
        correction = BesselCorrection(filter.FilterKind == kFilterLowPass, filter.Slope,
                                      BesselRow(filter.FreqIndex));
    }
    return BuildCascade(filter, correction, true);
}

namespace {

struct UnitCircle {
    double cw;
    double sw;
};

UnitCircle AtHz(float hz) {
    const double w = static_cast<double>(hz) * 2.0 * std::numbers::pi / kSampleRateHz;
    return {std::cos(w), std::sin(w)};
}

// Numerator and denominator are both multiplied by z, which has magnitude 1 and so leaves the
// ratio unchanged; that way cos w and sin w are enough and no double angle is needed. An empty
// span gives 0 dB.
float ResponseDbAt(std::span<const Biquad> sections, UnitCircle z) {
    const double cw = z.cw, sw = z.sw;
    float sum = 0.0f;
    for (const Biquad& q : sections) {
        const double reA = cw + q.a1 + q.a2 * cw;
        const double imA = sw - q.a2 * sw;
        const double reB = q.b0 * cw + q.b1 + q.b2 * cw;
        const double imB = q.b0 * sw - q.b2 * sw;
        const double db =
            20.0 * std::log10(std::sqrt((reB * reB + imB * imB) / (reA * reA + imA * imA)));
        // The running sum is rounded to single precision after each section, so the order of
        // sections can affect the last digits.
        sum = F(sum + db);
    }
    return sum;
}

}  // namespace

float ResponseDb(std::span<const Biquad> sections, float hz) {
    return ResponseDbAt(sections, AtHz(hz));
}

// Built once, on the first call. The scale frequencies fill the slots after the first, so
// kChartPointCount must stay two above kFreqIndexCount to leave room for both end points.
const std::array<float, kChartPointCount>& ChartFrequencies() {
    static const auto freqs = [] {
        std::array<float, kChartPointCount> f{};
        f.front() = kChartLowHz;
        for (uint16_t i = 0; i < kFreqIndexCount; ++i) f[i + 1] = FreqIndexToHz(i);
        f.back() = kChartHighHz;
        return f;
    }();
    return freqs;
}

// The chart's frequencies never change, so neither do their points on the unit circle.
std::array<float, kChartPointCount> ResponseCurveDb(std::span<const Biquad> sections) {
    static const auto circle = [] {
        std::array<UnitCircle, kChartPointCount> z{};
        const auto& freqs = ChartFrequencies();
        for (std::size_t i = 0; i < kChartPointCount; ++i) z[i] = AtHz(freqs[i]);
        return z;
    }();
    std::array<float, kChartPointCount> db{};
    // Entry i belongs to ChartFrequencies()[i].
    for (std::size_t i = 0; i < kChartPointCount; ++i) db[i] = ResponseDbAt(sections, circle[i]);
    return db;
}

}  // namespace kdsp
