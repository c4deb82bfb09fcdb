// The built-in default image, built from the tables of factory values below.
#include <array>
#include <cstdint>

#include "core/parameter_image.h"

namespace kdsp {
namespace {

// One row is one write of size bytes at offset at. The value is held in the widest type and cut
// down when written, so it must fit the stated size.
struct ScalarDefault {
    std::size_t at;
    std::size_t size;  // 1, 2 or 4 bytes
    uint32_t value;
};

// Every field outside the records whose default is not 0.
constexpr ScalarDefault kScalarDefaults[] = {
    {offset::ImageTag, 1, 0xF1},      {offset::MusicInput, 1, 2},      {offset::FbExLevel, 1, 2},
    {offset::MaxVolumeMusic, 1, 30},  {offset::MaxVolumeMic, 1, 30},   {offset::StatusFlags, 1, 4},
    {offset::MaxVolumeEffect, 1, 50}, {offset::EchoLevel, 1, 45},      {offset::EchoRepeat, 1, 45},
    {offset::EchoDelay, 2, 196},      {offset::EchoLevelB, 1, 45},     {offset::EchoRepeatB, 1, 45},
    {offset::EchoDelayB, 2, 196},     {offset::EchoPreDelayB, 2, 5},   {offset::ReverbTime, 1, 68},
    {offset::Reserved685, 1, 20},     {offset::Reserved686, 1, 30},    {offset::ReverbLevel, 1, 20},
    {offset::Reserved688, 1, 90},     {offset::ReverbPreDelay, 2, 30},
};

// MixMainMusic .. MixSurroundRev.
constexpr std::array<uint8_t, kMixLevelCount> kMixDefaults = {
    50, 50, 50, 50,  // Main
    50, 50, 0,  0,   // Center
    50, 0,  0,  0,   // Sub
    50, 50, 50, 50,  // Surround
};

constexpr int16_t kBandGainDefault = 0;
// Steps are 0.05 octave wide and start at 0.05, so step 9 is (9 + 1) * 5 = 50 hundredths.
constexpr uint8_t kBandQIndexDefault = 9;  // 0.50 octave

// The frequency list has room for the longest equalizer, 15 bands. Shorter ones leave zeros at the
// end, and bandCount keeps those zeros from being written as bands, so it must equal the number of
// frequencies listed.
struct EqDefault {
    std::size_t at;
    std::array<uint16_t, 15> freqIndex;
    std::size_t bandCount;
    bool micShelves;  // band 1 low shelf, band 15 high shelf
};

// These are indexes on the frequency scale, not hertz. The last two bands share index 347 but
// differ in type, because the final one is written as a high shelf.
constexpr std::array<uint16_t, 15> kMicFreqs = {59,  95,  131, 167, 177, 185, 203, 215,
                                                239, 251, 275, 297, 311, 347, 347};
// Seven frequencies are given; the language fills the other eight places with 0, and the band
// count of 7 leaves them unread.
constexpr std::array<uint16_t, 15> kMusicFreqs = {59, 95, 131, 167, 203, 239, 275};
constexpr std::array<uint16_t, 15> kEffectFreqs = {131, 167, 203};
// Shared by the main, center, sub and surround equalizers, so a change here moves all four.
constexpr std::array<uint16_t, 15> kOutputFreqs = {95, 131, 167, 203, 239};

// MicEq and MicEqB take the same frequencies and shelves, so both copies start out equal.
constexpr EqDefault kEqDefaults[] = {
    {offset::MicEq, kMicFreqs, 15, true},     {offset::MusicEq, kMusicFreqs, 7, false},
    {offset::EchoEq, kEffectFreqs, 3, false}, {offset::ReverbEq, kEffectFreqs, 3, false},
    {offset::MainEq, kOutputFreqs, 5, false}, {offset::CenterEq, kOutputFreqs, 5, false},
    {offset::SubEq, kOutputFreqs, 5, false},  {offset::SurroundEq, kOutputFreqs, 5, false},
    {offset::MicEqB, kMicFreqs, 15, true},
};

constexpr uint8_t kFilterReserved5Default = 1;
// The effect values apply to the mic, echo and reverb filters, the output values to the main,
// center, sub and surround filters.
constexpr uint8_t kEffectFilterType = kFilterButterworth;
// Slopes are indexes into the list of slope texts: 0 reads "12dB", and the output default of 2
// reads "24dB".
constexpr uint8_t kEffectFilterSlope = 0;
constexpr uint8_t kOutputFilterType = kFilterLinkwitzRiley;
constexpr uint8_t kOutputFilterSlope = 2;

struct FilterDefault {
    std::size_t at;
    uint16_t freqIndex;
    uint8_t type;
    uint8_t kind;
    uint8_t slope;
};

// Each high-pass starts at index 0, the bottom of the scale. The array size is fixed by
// kFilterCount: an extra row fails to compile, but a missing one would be filled with zeros and
// write a filter record at offset 0.
constexpr FilterDefault kFilterDefaults[kFilterCount] = {
    {offset::MicHpf, 0, kEffectFilterType, kFilterHighPass, kEffectFilterSlope},
    {offset::EchoHpf, 0, kEffectFilterType, kFilterHighPass, kEffectFilterSlope},
    {offset::EchoLpf, 347, kEffectFilterType, kFilterLowPass, kEffectFilterSlope},
    {offset::ReverbHpf, 0, kEffectFilterType, kFilterHighPass, kEffectFilterSlope},
    {offset::ReverbLpf, 347, kEffectFilterType, kFilterLowPass, kEffectFilterSlope},
    {offset::MainHpf, 0, kOutputFilterType, kFilterHighPass, kOutputFilterSlope},
    {offset::CenterHpf, 0, kOutputFilterType, kFilterHighPass, kOutputFilterSlope},
    {offset::CenterLpf, 359, kOutputFilterType, kFilterLowPass, kOutputFilterSlope},
    {offset::SubHpf, 0, kOutputFilterType, kFilterHighPass, kOutputFilterSlope},
    {offset::SubLpf, 131, kOutputFilterType, kFilterLowPass, kOutputFilterSlope},
    {offset::SurroundHpf, 0, kOutputFilterType, kFilterHighPass, kOutputFilterSlope},
};

// The values follow the member order of Compressor, so reordering that struct would silently
// change these defaults. Every compressor gets the same record.
constexpr Compressor kCompressorDefault{0, 3, 2, 0, 22, 0};

// The default branch does the 4-byte write, so any size other than 1 or 2 writes four bytes and
// would overwrite the neighbours of a smaller field.
void WriteScalar(ParameterImage& image, const ScalarDefault& d) {
    switch (d.size) {
        case 1:
            WriteU8(image, d.at, static_cast<uint8_t>(d.value));
            break;
        case 2:
            WriteU16(image, d.at, static_cast<uint16_t>(d.value));
            break;
        default:
            WriteU32(image, d.at, d.value);
            break;
    }
}

void WriteEqDefaults(ParameterImage& image, const EqDefault& eq) {
    for (std::size_t i = 0; i < eq.bandCount; ++i) {
        EqBand band{kBandGainDefault, eq.freqIndex[i], kBandQIndexDefault,
                    kBandPeak,        kBandActive,     0};
        // Each band starts as a peak, and the two ends are then overridden. With 15 bands, i = 0
        // becomes the low shelf and i = 14 the high shelf.
        if (eq.micShelves && i == 0) band.BandType = kBandLowShelf;
        if (eq.micShelves && i + 1 == eq.bandCount) band.BandType = kBandHighShelf;
        WriteEqBand(image, eq.at + i * eq_band::kSize, band);
    }
}

// Fields that no table lists keep what a new ParameterImage holds, which the scalar table takes to
// be 0. A field with another default therefore needs a row, or it stays at zero.
ParameterImage BuildDefaultImage() {
    ParameterImage image;
    for (const auto& d : kScalarDefaults) WriteScalar(image, d);
    for (std::size_t i = 0; i < kMixLevelCount; ++i) {
        // The mix levels are consecutive single bytes, so the row order of kMixDefaults is their
        // order in the image; entries 4 to 7 are the center levels.
        WriteU8(image, offset::MixLevels + i, kMixDefaults[i]);
    }
    for (const auto& eq : kEqDefaults) WriteEqDefaults(image, eq);
    for (const auto& f : kFilterDefaults) {
        WriteFilter(image, f.at,
                    Filter{f.freqIndex, f.type, f.kind, f.slope, kFilterReserved5Default});
    }
    for (std::size_t c = 0; c < kCompressorCount; ++c) {
        WriteCompressor(image, CompressorOffset(c), kCompressorDefault);
    }
    return image;
}

}  // namespace

const ParameterImage& DefaultImage() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The language makes this initialisation happen once even if several threads call at
    // the same time. Callers that want to edit the image need a copy.
    static const ParameterImage image = BuildDefaultImage();
    return image;
}

}  // namespace kdsp
