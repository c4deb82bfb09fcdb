// Physical values and typed entries of the catalog's fields.
#include "core/parameter_catalog.h"

namespace kdsp::catalog {
namespace {

constexpr double kTenths = 10.0;
constexpr double kHundredths = 100.0;

// The value the control holds: the edited bits, in the control's units.
int ControlValue(const ParameterImage& image, const Field& field) {
    int64_t stored = Read(image, field);
    // Such fields share their stored bits with others. Without the mask a neighbouring flag would
    // be counted in the current value that a refused entry puts back.
    if (field.encoding == Encoding::Low7 || field.encoding == Encoding::Masked) {
        stored &= field.mask();
    }
    // Reinterpreting the 32 bits as signed has to happen before the division: 0xFFFFFFFF counts as
    // -1, not as 4294967295.
    if (field.encoding == Encoding::U32) stored = static_cast<int32_t>(stored);
    return static_cast<int>(stored / field.member->controlScale);
}

// Turns an accepted entry from control units back into stored units and leaves its text alone.
// With a scale of 1000, a typed 12 yields the value 12000 and still shows "12". A refused entry
// has no value and passes through unchanged.
EntryResult Scaled(EntryResult result, int64_t scale) {
    if (result.value) *result.value = static_cast<int>(*result.value * scale);
    return result;
}

}  // namespace

std::string_view UnitSymbol(Unit unit) {
    switch (unit) {
        case Unit::Hz:
            return "Hz";
        case Unit::Decibel:
            return "dB";
        case Unit::Octave:
            return "oct";
        case Unit::Millisecond:
            return "ms";
        case Unit::None:
            break;
    }
    return "";
}

// Gives the value as a number in its unit, for use where Text gives a string. The result is empty
// for a field without a unit and for a frequency index off the scale.
std::optional<Quantity> Physical(const ParameterImage& image, const Field& field) {
    const Unit unit = field.member->unit;
    const int64_t value = Read(image, field);
    switch (unit) {
        case Unit::Hz:
            // Must precede the narrowing below, since 65536 cast to 16 bits would wrap to index 0
            // and pass for a valid frequency.
            if (value < 0 || value > kFreqIndexMax) return std::nullopt;
            return Quantity{FreqIndexToHz(static_cast<uint16_t>(value)), unit};
        case Unit::Decibel:
            // EQ gains are stored in tenths; the compressor threshold in whole dB.
            return Quantity{
                field.member->text == TextKind::Gain ? value / kTenths : static_cast<double>(value),
                unit};
        case Unit::Octave:
            // Bandwidth is stored as a step, not as octaves: step 9 stands for 50 hundredths,
            // which gives 0.5.
            return Quantity{BandwidthHundredths(static_cast<int>(value)) / kHundredths, unit};
        case Unit::Millisecond: {
            const int64_t stored =
                field.encoding == Encoding::U32 ? static_cast<int32_t>(value) : value;
            // Dividing as a double keeps the fraction that the displayed text drops: with a scale
            // of 1000, 1500 gives 1.5.
            return Quantity{static_cast<double>(stored) / field.member->controlScale, unit};
        }
        case Unit::None:
            break;
    }
    return std::nullopt;
}

EntryRule EntryRuleOf(const Field& field) {
    // A field that is on no page takes no typed entry, whatever its text kind.
    if (field.page() == Page::None) return EntryRule::None;
    switch (field.member->text) {
        case TextKind::Gain:
            return EntryRule::Gain;
        case TextKind::FreqLabel:
            return EntryRule::BandFreq;
        case TextKind::FilterFreq:
            return EntryRule::FilterFreq;
        case TextKind::Bandwidth:
            return EntryRule::Bandwidth;
        case TextKind::Integer:
        case TextKind::Level:
        case TextKind::MixLevel:
        case TextKind::DelayMs:
            return EntryRule::Integer;
        default:
            return EntryRule::None;
    }
}

// Nothing is written to the image here: the caller gets the value to store, if the entry was
// accepted, and the text to show in either case. The current value is passed along so that a
// refused entry can restore its text.
EntryResult TypedEntry(const ParameterImage& image, const Field& field, std::string_view text,
                       char decimalSeparator) {
    const int current = ControlValue(image, field);
    const int64_t scale = field.member->controlScale;
    switch (EntryRuleOf(field)) {
        case EntryRule::Integer:
            // The limits are divided by the scale because the typed number is in control units,
            // and Scaled then multiplies the result back. At a scale of 1000, a stored maximum of
            // 15000 becomes a typed limit of 15.
            return Scaled(IntegerEntry(text, current, static_cast<int>(field.min / scale),
                                       static_cast<int>(field.max / scale)),
                          scale);
        case EntryRule::Gain:
            return GainEntry(text, current, decimalSeparator);
        case EntryRule::BandFreq:
            // The band type comes from the same record because shelf bands accept a narrower span
            // of frequencies than peak bands.
            return BandFreqEntry(text, current,
                                 ReadU8(image, field.recordOffset + eq_band::BandType),
                                 decimalSeparator);
        case EntryRule::FilterFreq:
            return FilterFreqEntry(text, current, decimalSeparator);
        case EntryRule::Bandwidth:
            return BandwidthEntry(text, current, decimalSeparator);
        case EntryRule::None:
            break;
    }
    // A field without typed entry keeps its value and shows its current text, or an empty one if
    // it has none.
    return {std::nullopt, Text(image, field).value_or("")};
}

}  // namespace kdsp::catalog
