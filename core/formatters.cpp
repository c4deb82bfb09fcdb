// The texts of the value fields.
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/value_scales.h"

namespace kdsp {
namespace {

constexpr std::array<std::string_view, kAttackSteps> kAttackTexts = {"1ms",  "2ms",  "5ms", "10ms",
                                                                     "20ms", "50ms", " 100"};
constexpr std::array<std::string_view, kReleaseSteps> kReleaseTexts = {" 2X", " 4X", " 8X", "16X",
                                                                       "32X"};
// The ratio texts keep their trailing blanks: the fields draw a fixed-width text.
constexpr std::array<std::string_view, kRatioSteps> kRatioTexts = {
    "1:1  ", "1:1.5", "1:2  ", "1:3  ", "1:4  ", "1:5  ",
    "1:6  ", "1:8  ", "1:10 ", "1:13 ", "1:16 ", "1:INF"};

constexpr std::string_view kOffText = "OFF";

template <std::size_t N>
std::string TableText(const std::array<std::string_view, N>& table, int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= N) return {};
    return std::string(table[static_cast<std::size_t>(step)]);
}

char Digit(int value) {
    return static_cast<char>('0' + value % 10);
}

// Below 1 kHz the label truncates: " 840" or "20.0".
std::string LabelBelow1k(float hz) {
    const int tenths = static_cast<int>(std::trunc(10.0 * hz));
    const int whole = tenths / 10;
    if (tenths >= 1000) {
        return {' ', Digit(whole / 100), Digit(whole / 10), Digit(whole)};
    }
    return {Digit(whole / 10), Digit(whole), '.', Digit(tenths)};
}

// From 1 kHz up the label rounds to three digits: "1K02", "18K7".
std::string LabelFrom1k(float hz) {
    int whole = static_cast<int>(std::trunc(10.0 * hz)) / 10;
    if (whole <= 9999) {
        if (whole % 10 >= 5) whole += 10;
        return {Digit(whole / 1000), 'K', Digit(whole / 100), Digit(whole / 10)};
    }
    if ((whole / 10) % 10 >= 5) whole += 100;
    return {Digit(whole / 10000), Digit(whole / 1000), 'K', Digit(whole / 100)};
}

}  // namespace

std::string FormatInteger(int value) {
    return std::to_string(value);
}

std::string FormatGain(int tenthsDb, char decimalSeparator) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+2.1f", tenthsDb * 0.1);
    return LocalizeDecimalPoint(buf, sizeof buf, decimalSeparator);
}

std::string FormatBandwidth(int step, char decimalSeparator) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", BandwidthHundredths(step) * 0.01);
    return LocalizeDecimalPoint(buf, sizeof buf, decimalSeparator);
}

std::string FormatFreqLabel(int index) {
    // The stored index is compared as a signed 16-bit number, so a corrupt value such as
    // 0xFFFF takes the below-1-kHz rule with the top frequency's digits.
    const auto signedIndex = static_cast<int16_t>(static_cast<uint16_t>(index));
    const float hz = FreqIndexToHz(static_cast<uint16_t>(index));
    if (signedIndex < kFreqIndex1kHz) return LabelBelow1k(hz);
    return LabelFrom1k(hz);
}

std::string FormatHpfFreq(int index) {
    if (index == kHighPassOffIndex) return std::string(kOffText);
    return FormatFreqLabel(index);
}

std::string FormatLpfFreq(int index) {
    if (index == kLowPassOffIndex) return std::string(kOffText);
    return FormatFreqLabel(index);
}

std::string FormatAttackTime(int step) {
    return TableText(kAttackTexts, step);
}
std::string FormatReleaseTime(int step) {
    return TableText(kReleaseTexts, step);
}
std::string FormatRatio(int step) {
    return TableText(kRatioTexts, step);
}

}  // namespace kdsp
