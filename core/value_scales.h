// How the small integers of the parameter image map to physical units and to the short texts
// of the value fields, how typed texts are read back, and how a control value is stored.
// The user's decimal separator is read once by the application and passed in everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/parameter_image.h"

namespace kdsp {

inline constexpr double kSampleRateHz = 48000.0;
inline constexpr uint16_t kFreqIndexCount = 360;
inline constexpr uint16_t kFreqIndexMax = 359;
inline constexpr uint16_t kFreqIndex1kHz = 203;
inline constexpr float kTopFrequencyHz =
    22159.0f;                              // the top step is not on the 36-per-octave curve
inline constexpr int16_t kGainMin = -240;  // tenths of a dB
inline constexpr int16_t kGainMax = 120;
inline constexpr uint8_t kBandwidthStepMax = 59;
inline constexpr uint16_t kLowShelfMaxIndex = 275;   // 4 kHz
inline constexpr uint16_t kHighShelfMinIndex = 203;  // 1 kHz

// Frequency scale: 36 steps per octave, index 203 = 1000 Hz, index 359 = 22159 Hz.
float FreqIndexToHz(uint16_t index);
// Smallest index whose frequency is at least hz; 359 when there is none.
int HzToFreqIndex(float hz);
// Angular frequency at the 48 kHz sample rate.
float FreqIndexToOmega(uint16_t index);
// Q of a bandwidth of k hundredths of an octave.
float BandwidthToQ(uint16_t k);
// Hundredths of an octave of a bandwidth step.
constexpr uint16_t BandwidthHundredths(int step) {
    return static_cast<uint16_t>(5 * step + 5);
}

// Formatters: the text a value field shows for a control value.
std::string FormatInteger(int value);
std::string FormatGain(int tenthsDb, char decimalSeparator);
std::string FormatBandwidth(int step, char decimalSeparator);
std::string FormatFreqLabel(int index);
std::string FormatHpfFreq(int index);
std::string FormatLpfFreq(int index);
// Table formatters; a step outside the table gives an empty text.
std::string FormatAttackTime(int step);
std::string FormatReleaseTime(int step);
std::string FormatRatio(int step);

inline constexpr std::size_t kAttackSteps = 7;
inline constexpr std::size_t kReleaseSteps = 5;
inline constexpr std::size_t kRatioSteps = 12;

// Outcome of a typed entry: value is set when the entry is accepted (the caller then stores
// it and raises the changed flag); text is what the field shows afterwards in either case.
struct EntryResult {
    std::optional<int> value;
    std::string text;
    bool operator==(const EntryResult&) const = default;
};

// Fader and knob fields: a whole decimal integer within [min, max]. Accepted text stays as
// typed; a refusal shows the current value.
EntryResult IntegerEntry(std::string_view text, int current, int min, int max);
// EQ gain field: decimal dB, truncated to tenths, within -24.0..+12.0.
EntryResult GainEntry(std::string_view text, int currentGain, char decimalSeparator);
// Filter frequency field: decimal Hz within the scale; the text is always a frequency label.
EntryResult FilterFreqEntry(std::string_view text, int currentIndex, char decimalSeparator);
// EQ band frequency field: as FilterFreqEntry, limited by the band type (shelves).
EntryResult BandFreqEntry(std::string_view text, int currentIndex, uint8_t bandType,
                          char decimalSeparator);
// EQ bandwidth field: decimal octaves 0.05..3.00, falling to the step below.
EntryResult BandwidthEntry(std::string_view text, int currentStep, char decimalSeparator);

// Parses a decimal number written with the given separator (optional sign, digits, at most
// one separator, surrounding blanks allowed); nothing when the text is not such a number.
std::optional<double> ParseDecimal(std::string_view text, char decimalSeparator);

// Store rules of the controls. The pointer forms do nothing for a control without a bound
// field (nullptr); the image forms write the field at an image offset.
void StoreWord(uint8_t* field, int value);
void StoreLow7Bits(uint8_t* field, int value);
void StoreByte(uint8_t* field, int value);
void StoreWord(ParameterImage& image, std::size_t at, int value);
void StoreLow7Bits(ParameterImage& image, std::size_t at, int value);
void StoreByte(ParameterImage& image, std::size_t at, int value);

// Replaces the first '.' among the first n characters by the separator.
std::string LocalizeDecimalPoint(std::string text, std::size_t n, char decimalSeparator);
// a - b on 16 bits read as signed, limited to [lo, hi].
int ClampDifference(int a, int b, int lo, int hi);
// Bit i set when band i is active (BandOn == 1); at most 32 bands.
uint32_t BandMask(std::span<const EqBand> bands);
uint32_t BandMask(const ParameterImage& image, const EqualizerRange& eq);

}  // namespace kdsp
