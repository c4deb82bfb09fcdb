// Typed entries of the value fields. Each rule parses the text, decides whether the value is
// accepted and gives the text the field shows afterwards; nothing is reported to the user.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/integer_text.h"
#include "core/value_scales.h"

namespace kdsp {
namespace {

// The gain text is re-formatted over at most six characters ("-24.0" plus room for a sign).
constexpr std::size_t kGainTextWidth = 6;
constexpr std::size_t kBandwidthTextWidth = 5;
// In octaves. These limits match the ends of the step scale: 0.05 becomes step 0 and 3.0 becomes
// step 59.
constexpr double kBandwidthMin = 0.05;
constexpr double kBandwidthMax = 3.0;
// Lifts typed values such as 1.15 above the float just below them before truncation.
constexpr double kBandwidthNudge = 0.0001;

// Returns a view into the caller's text, so that text must outlive the result. Tabs are trimmed as
// well as blanks.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The plus flag gives a sign to positive gains and to zero: 125 shows as +12.5 and 0 as +0.0,
// before the separator is adapted.
std::string GainText(int tenths, char decimalSeparator) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+2.1f", tenths * 0.1);
    return LocalizeDecimalPoint(buf, kGainTextWidth, decimalSeparator);
}

std::string BandwidthText(int step, char decimalSeparator) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", BandwidthHundredths(step) * 0.01);
    return LocalizeDecimalPoint(buf, kBandwidthTextWidth, decimalSeparator);
}

// Index for a typed frequency, or nothing when it lies outside the scale.
std::optional<int> TypedFreqIndex(std::string_view text, char decimalSeparator) {
    const auto hz = ParseDecimal(text, decimalSeparator);
    if (!hz) return std::nullopt;
    const auto x = static_cast<float>(*hz);
    // The typed value is compared with the frequencies at both ends of the scale, which are
    // themselves accepted. Checking here means HzToFreqIndex is not asked for a frequency beyond
    // the scale.
    if (!(x >= FreqIndexToHz(0) && x <= FreqIndexToHz(kFreqIndexMax))) return std::nullopt;
    return HzToFreqIndex(x);
}

}  // namespace

// Copies the text into a plain form with '.' as separator, because from_chars ignores the locale.
// With ',' as separator, "+1,5" is read as 1.5, while "1.5", "1e3" and a second comma are refused.
std::optional<double> ParseDecimal(std::string_view text, char decimalSeparator) {
    text = TrimBlanks(text);
    std::string plain;
    std::size_t i = 0;
    // from_chars accepts a leading minus but no plus, so the plus is skipped instead of copied.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool digits = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            plain += c;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses texts without a number in them, such as an empty field, a lone sign or a lone
    // separator.
    if (!digits) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A number too large for a double reports an error here, and the end check ensures that the
    // whole text was consumed.
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

// An accepted entry keeps the text exactly as typed, unlike the other rules, which format the
// value again. A refused one has no value and shows the current number.
EntryResult IntegerEntry(std::string_view text, int current, int min, int max) {
    const auto n = ParseInteger(text, kTypedIntegers);
    if (!n || *n > max || *n < min) return {std::nullopt, FormatInteger(current)};
    return {*n, std::string(text)};
}

EntryResult GainEntry(std::string_view text, int currentGain, char decimalSeparator) {
    const auto x = ParseDecimal(text, decimalSeparator);
    // Digits past the tenth are cut, not rounded: 12.59 becomes 125 tenths. The result stays a
    // double until the range test has passed, because converting a huge number to int would be
    // undefined.
    const double v = x ? std::trunc(*x * 10.0) : 0.0;
    if (!x || v > kGainMax || v < kGainMin) {
        return {std::nullopt, GainText(currentGain, decimalSeparator)};
    }
    const int gain = static_cast<int>(v);
    return {gain, GainText(gain, decimalSeparator)};
}

// The text shown afterwards is the label of the chosen index, so the user sees the frequency in
// effect, which may differ from the one typed.
EntryResult FilterFreqEntry(std::string_view text, int currentIndex, char decimalSeparator) {
    const auto index = TypedFreqIndex(text, decimalSeparator);
    if (!index) return {std::nullopt, FormatFreqLabel(currentIndex)};
    return {*index, FormatFreqLabel(*index)};
}

EntryResult BandFreqEntry(std::string_view text, int currentIndex, uint8_t bandType,
                          char decimalSeparator) {
    auto index = TypedFreqIndex(text, decimalSeparator);
    if (!index) return {std::nullopt, FormatFreqLabel(currentIndex)};
    // A shelf limits the index instead of refusing the entry: a frequency too high for a low shelf
    // is lowered to its highest index, and one too low for a high shelf is raised to its lowest.
    if (bandType == kBandLowShelf) *index = std::min<int>(*index, kLowShelfMaxIndex);
    if (bandType == kBandHighShelf) *index = std::max<int>(*index, kHighShelfMinIndex);
    return {*index, FormatFreqLabel(*index)};
}

EntryResult BandwidthEntry(std::string_view text, int currentStep, char decimalSeparator) {
    const auto parsed = ParseDecimal(text, decimalSeparator);
    const double x = parsed ? static_cast<double>(static_cast<float>(*parsed)) : 0.0;
    if (!parsed || x < kBandwidthMin || x > kBandwidthMax) {
        return {std::nullopt, BandwidthText(currentStep, decimalSeparator)};
    }
    // Whole hundredths are cut down to steps of five. As a float, 1.15 lies just under 1.15; the
    // nudge lifts it so that 115 / 5 - 1 gives step 22, where 114 would give 21. A typed 1.17 also
    // lands on step 22 and then shows as 1.15.
    const int step = static_cast<int>(std::trunc((x + kBandwidthNudge) * 100.0)) / 5 - 1;
    return {step, BandwidthText(step, decimalSeparator)};
}

}  // namespace kdsp
