// The texts the pages show for stored values, with the point as decimal separator. The value
// fields pad some texts with blanks to their fixed width; these are trimmed.
#include <algorithm>
#include <array>
#include <string>

#include "core/parameter_catalog.h"
#include "core/parameter_commands.h"

namespace kdsp::catalog {
namespace {

constexpr char kPoint = '.';
// Stands in for the text whenever a stored value lies past its table or scale, so an image holding
// such a value still shows something and no array is read beyond its end.
constexpr std::string_view kOutOfRange = "out of range";

// The stored value is the index into this table, so the order belongs to the data format: a stored
// 2 shows "DVD". New names may only go at the end.
constexpr std::array<std::string_view, 5> kMusicInputs{"BGM", "VOD", "DVD", "COX", "OPT"};
constexpr std::array<std::string_view, 3> kBandTypes{"peak", "low shelf", "high shelf"};
constexpr std::array<std::string_view, 3> kFilterFamilies{"Butterworth", "Bessel",
                                                          "Linkwitz-Riley"};
constexpr std::array<std::string_view, 4> kSlopes{"12dB", "18dB", "24dB", "48dB"};
// Bit i of OutputSwitches mutes output i.
constexpr std::array<std::string_view, 6> kOutputs{"Main L", "Main R",     "Center",
                                                   "Sub",    "Surround L", "Surround R"};

// The early return matters because substr throws when it starts at npos. A text of blanks alone
// therefore becomes empty, which TableText relies on to recognise a step beyond a formatter's
// table. Blanks between words are kept.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The stored value indexes the table directly, and both ends are checked first. With the five
// music inputs, 4 gives "OPT" while 5 and -1 give the out-of-range text.
template <std::size_t N>
std::string FromTable(const std::array<std::string_view, N>& table, int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return std::string(kOutOfRange);
    return std::string(table[static_cast<std::size_t>(index)]);
}

// Table formatters give an empty text for a step beyond their table.
std::string TableText(std::string text) {
    text = Trimmed(std::move(text));
    return text.empty() ? std::string(kOutOfRange) : text;
}

// Names appear in bit order after a prefix that is added once, before the first muted output. A
// value of 9 has bits 0 and 3 set and gives "muted: Main L, Sub". Bits above the table are
// ignored, so 64 alone still reads "none muted".
std::string OutputSwitchesText(int64_t value) {
    std::string muted;
    for (std::size_t bit = 0; bit < kOutputs.size(); ++bit) {
        if ((value >> bit) & 1) {
            muted += muted.empty() ? "muted: " : ", ";
            muted += kOutputs[bit];
        }
    }
    return muted.empty() ? "none muted" : muted;
}

std::string FilterFreqText(const ParameterImage& image, const Field& field, int index) {
    // The two filter kinds have separate frequency formatters, so the kind is read from the same
    // record. Any kind other than low-pass takes the high-pass formatter, in line with the text
    // for FilterKind itself.
    const bool lowPass =
        ReadU8(image, field.recordOffset + filter_rec::FilterKind) == kFilterLowPass;
    return Trimmed(lowPass ? FormatLpfFreq(index) : FormatHpfFreq(index));
}

// The Echo page shows the pair's offset: value minus its second-side copy (the pre-delay
// pair carries an extra 5).
std::string PairOffsetText(const ParameterImage& image, std::size_t valueAt, int64_t second,
                           int64_t bias, std::string_view label) {
    // The subtraction is done in signed 64 bits, so a larger second side gives a negative offset:
    // 190 against 196 shows -6. With the factory pre-delays of 0 and 5, the extra 5 brings the
    // result back to 0.
    const int64_t offset = ReadU16(image, valueAt) - second + bias;
    return std::string(label) + " " + FormatInteger(static_cast<int>(offset));
}

}  // namespace

// Each field's TextKind picks the formatter. An empty optional means that the field has nothing to
// show, which differs from a value that is out of range.
std::optional<std::string> Text(const ParameterImage& image, const Field& field) {
    if (!field.hasText()) return std::nullopt;
    const int64_t value = Read(image, field);
    // Levels can share their byte with a flag, so the level kinds format this masked copy.
    // MixLevel then tests the flag in the unmasked value; formatting the whole value there would
    // add the flag bit to the number.
    const int level = static_cast<int>(value & kLow7BitsMask);
    const int number = static_cast<int>(value);
    switch (field.member->text) {
        case TextKind::None:
            return std::nullopt;
        case TextKind::Integer:
            return FormatInteger(number);
        case TextKind::Level:
            return FormatInteger(level);
        case TextKind::MixLevel:
            return FormatInteger(level) + ((value & kMixSourceOffBit) ? " off" : " on");
        // The cast to a signed type must come before the division, or a value with its top bit set
        // would show as a huge positive delay. The division drops the fraction: 1500 thousandths
        // show as "1 ms".
        case TextKind::DelayMs:
            // The knob reads the field as a signed count of thousandths.
            return FormatInteger(static_cast<int32_t>(value) / static_cast<int32_t>(kDelayScale)) +
                   " ms";
        case TextKind::MusicInput:
            return FromTable(kMusicInputs, value);
        // Zero is a setting of its own here, not the lowest level. The upper limit comes from the
        // catalog entry rather than from a table.
        case TextKind::FbEx:
            if (value == 0) return "OFF";
            return value <= field.max ? FormatInteger(number) : std::string(kOutOfRange);
        case TextKind::OutputSwitches:
            return OutputSwitchesText(value);
        case TextKind::Gain:
            return Trimmed(FormatGain(number, kPoint));
        case TextKind::FreqLabel:
            // The limit is tested before the formatter is called, so no index above the frequency
            // scale reaches it. FilterFreq does the same.
            if (value > kFreqIndexMax) return std::string(kOutOfRange);
            return Trimmed(FormatFreqLabel(number));
        case TextKind::FilterFreq:
            if (value > kFreqIndexMax) return std::string(kOutOfRange);
            return FilterFreqText(image, field, number);
        case TextKind::Bandwidth:
            return Trimmed(FormatBandwidth(number, kPoint));
        case TextKind::BandType:
            return FromTable(kBandTypes, value);
        case TextKind::BandOn:
            return value == kBandActive ? "on" : "bypassed";
        case TextKind::FilterType:
            // The filter math takes every other family value as Linkwitz-Riley.
            return FromTable(kFilterFamilies, std::min<int64_t>(value, kFilterLinkwitzRiley));
        case TextKind::FilterKind:
            return value == kFilterLowPass ? "low-pass" : "high-pass";
        case TextKind::Slope:
            return FromTable(kSlopes, value);
        case TextKind::AttackTime:
            return TableText(FormatAttackTime(level));
        case TextKind::ReleaseTime:
            return TableText(FormatReleaseTime(level));
        case TextKind::Ratio:
            return TableText(FormatRatio(level));
        case TextKind::DelayLR:
            // The field being shown is the second side of the pair; the first side is read from
            // its own fixed offset. Both values must come from the same image for the offset to
            // mean anything.
            return PairOffsetText(image, offset::EchoDelay, value, 0, "Delay L-R");
        case TextKind::PreDelayLR:
            return PairOffsetText(image, offset::EchoPreDelay, value, kPreDelayPairBias,
                                  "PreDelay L-R");
    }
    return std::nullopt;
}

}  // namespace kdsp::catalog
