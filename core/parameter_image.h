// The processor's 700-byte parameter image: field offsets, sub-records, defaults and the
// checksum stamp written before a slot transfer. The same bytes are the payload of a preset
// file and the processor's memory layout, so every offset here is fixed by the device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "core/page.h"

namespace kdsp {

inline constexpr std::size_t kImageSize = 700;

struct ParameterImage {
    std::array<uint8_t, kImageSize> bytes{};

    bool operator==(const ParameterImage&) const = default;
};

// Offsets of the image fields, in image order.
namespace offset {
inline constexpr std::size_t ImageTag = 0;
inline constexpr std::size_t MusicInput = 1;
inline constexpr std::size_t FbExLevel = 2;
inline constexpr std::size_t Reserved3 = 3;
inline constexpr std::size_t MaxVolumeMusic = 4;
inline constexpr std::size_t MaxVolumeMic = 5;
inline constexpr std::size_t StatusFlags = 6;
inline constexpr std::size_t MaxVolumeEffect = 7;
inline constexpr std::size_t SubDecay = 8;
inline constexpr std::size_t Reserved9 = 9;
inline constexpr std::size_t MixLevels = 10;
inline constexpr std::size_t MixMainMusic = 10;
inline constexpr std::size_t MixMainMic = 11;
inline constexpr std::size_t MixMainEcho = 12;
inline constexpr std::size_t MixMainRev = 13;
inline constexpr std::size_t MixCenterMusic = 14;
inline constexpr std::size_t MixCenterMic = 15;
inline constexpr std::size_t MixCenterEcho = 16;
inline constexpr std::size_t MixCenterRev = 17;
inline constexpr std::size_t MixSubMusic = 18;
inline constexpr std::size_t MixSubMic = 19;
inline constexpr std::size_t MixSubEcho = 20;
inline constexpr std::size_t MixSubRev = 21;
inline constexpr std::size_t MixSurroundMusic = 22;
inline constexpr std::size_t MixSurroundMic = 23;
inline constexpr std::size_t MixSurroundEcho = 24;
inline constexpr std::size_t MixSurroundRev = 25;
inline constexpr std::size_t MicEq = 26;
inline constexpr std::size_t MusicEq = 146;
inline constexpr std::size_t EchoEq = 202;
inline constexpr std::size_t ReverbEq = 226;
inline constexpr std::size_t MainEq = 250;
inline constexpr std::size_t CenterEq = 290;
inline constexpr std::size_t SubEq = 330;
inline constexpr std::size_t SurroundEq = 370;
inline constexpr std::size_t MicEqB = 410;
inline constexpr std::size_t MicHpf = 530;
inline constexpr std::size_t EchoHpf = 536;
inline constexpr std::size_t EchoLpf = 542;
inline constexpr std::size_t ReverbHpf = 548;
inline constexpr std::size_t ReverbLpf = 554;
inline constexpr std::size_t MainHpf = 560;
inline constexpr std::size_t CenterHpf = 566;
inline constexpr std::size_t CenterLpf = 572;
inline constexpr std::size_t SubHpf = 578;
inline constexpr std::size_t SubLpf = 584;
inline constexpr std::size_t SurroundHpf = 590;
inline constexpr std::size_t MicComp = 596;
inline constexpr std::size_t MainComp = 604;
inline constexpr std::size_t CenterComp = 612;
inline constexpr std::size_t SubComp = 620;
inline constexpr std::size_t SurroundComp = 628;
inline constexpr std::size_t DelayMainL = 636;
inline constexpr std::size_t DelayMainR = 640;
inline constexpr std::size_t DelayCenter = 644;
inline constexpr std::size_t DelaySub = 648;
inline constexpr std::size_t DelaySurroundL = 652;
inline constexpr std::size_t DelaySurroundR = 656;
inline constexpr std::size_t EchoLevel = 660;
inline constexpr std::size_t Reserved661 = 661;
inline constexpr std::size_t EchoRepeat = 663;
inline constexpr std::size_t EchoDelay = 664;
inline constexpr std::size_t Reserved666 = 666;
inline constexpr std::size_t EchoPreDelay = 670;
inline constexpr std::size_t EchoLevelB = 672;
inline constexpr std::size_t Reserved673 = 673;
inline constexpr std::size_t EchoRepeatB = 675;
inline constexpr std::size_t EchoDelayB = 676;
inline constexpr std::size_t Reserved678 = 678;
inline constexpr std::size_t EchoPreDelayB = 682;
inline constexpr std::size_t ReverbTime = 684;
inline constexpr std::size_t Reserved685 = 685;
inline constexpr std::size_t Reserved686 = 686;
inline constexpr std::size_t ReverbLevel = 687;
inline constexpr std::size_t Reserved688 = 688;
inline constexpr std::size_t Reserved689 = 689;
inline constexpr std::size_t ReverbPreDelay = 690;
inline constexpr std::size_t OutputSwitches = 692;
inline constexpr std::size_t Reserved693 = 693;
inline constexpr std::size_t Checksum = 698;
}  // namespace offset

// One entry per field of the image (the mix table byte by byte, equalizers, filters and
// compressors as whole runs), in image order; the entries tile the 700 bytes without gaps.
struct FieldInfo {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};
std::span<const FieldInfo> FieldMap();

// Mix table: four output groups of four sources; bit 7 of each byte switches the source off.
inline constexpr std::size_t kMixLevelCount = 16;
inline constexpr std::size_t kMixSourcesPerGroup = 4;
inline constexpr uint8_t kMixSourceOffBit = 0x80;
inline constexpr uint8_t kLow7BitsMask = 0x7F;
constexpr std::size_t MixGroupOf(std::size_t mixOffset) {
    return (mixOffset - offset::MixLevels) / kMixSourcesPerGroup;
}

// EqBand record, 8 bytes.
namespace eq_band {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t Gain = 0;
inline constexpr std::size_t FreqIndex = 2;
inline constexpr std::size_t QIndex = 4;
inline constexpr std::size_t BandType = 5;
inline constexpr std::size_t BandOn = 6;
inline constexpr std::size_t EqReserved7 = 7;
}  // namespace eq_band

// Filter record, 6 bytes.
namespace filter_rec {
inline constexpr std::size_t kSize = 6;
inline constexpr std::size_t FreqIndex = 0;
inline constexpr std::size_t FilterType = 2;
inline constexpr std::size_t FilterKind = 3;
inline constexpr std::size_t Slope = 4;
inline constexpr std::size_t FilterReserved5 = 5;
}  // namespace filter_rec

// Compressor record, 8 bytes.
namespace compressor_rec {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t CompReserved0 = 0;
inline constexpr std::size_t AttackIndex = 1;
inline constexpr std::size_t ReleaseIndex = 2;
inline constexpr std::size_t RatioIndex = 3;
inline constexpr std::size_t Threshold = 4;
inline constexpr std::size_t CompReserved6 = 6;
}  // namespace compressor_rec

// Stored value codes of the records.
inline constexpr uint8_t kBandPeak = 0;
inline constexpr uint8_t kBandLowShelf = 1;
inline constexpr uint8_t kBandHighShelf = 2;
inline constexpr uint8_t kBandActive = 1;
inline constexpr uint8_t kFilterButterworth = 0;
inline constexpr uint8_t kFilterBessel = 1;
inline constexpr uint8_t kFilterLinkwitzRiley = 2;
inline constexpr uint8_t kFilterHighPass = 0;
inline constexpr uint8_t kFilterLowPass = 1;
inline constexpr uint16_t kHighPassOffIndex = 0;
inline constexpr uint16_t kLowPassOffIndex = 359;
inline constexpr uint8_t kImageTagForTransfer = 0xF1;

// The 48 edited bands (band index 0..47), the 11 filters and the 5 compressors, in image order.
inline constexpr std::size_t kBandCount = 48;
inline constexpr std::size_t kFilterCount = 11;
inline constexpr std::size_t kCompressorCount = 5;
inline constexpr std::size_t kMicEqBBandCount = 15;

constexpr std::size_t BandOffset(std::size_t band) {
    return offset::MicEq + eq_band::kSize * band;
}
constexpr std::size_t FilterOffset(std::size_t filter) {
    return offset::MicHpf + filter_rec::kSize * filter;
}
constexpr std::size_t CompressorOffset(std::size_t comp) {
    return offset::MicComp + compressor_rec::kSize * comp;
}

// The eight edited equalizers in image order, each named by the page that shows it.
struct EqualizerRange {
    Page eq;
    std::string_view name;
    std::size_t offset;
    std::size_t firstBand;
    std::size_t bandCount;

    // Band `i` of this equalizer (0 first): its band index (command 169) and image offset.
    constexpr std::size_t bandIndex(std::size_t i) const { return firstBand + i; }
    constexpr std::size_t bandOffset(std::size_t i) const;
};
inline constexpr std::array<EqualizerRange, 8> kEqualizers{{
    {Page::MicEq, "MicEq", offset::MicEq, 0, 15},
    {Page::MusicEq, "MusicEq", offset::MusicEq, 15, 7},
    {Page::EchoEffect, "EchoEq", offset::EchoEq, 22, 3},
    {Page::ReverbEffect, "ReverbEq", offset::ReverbEq, 25, 3},
    {Page::MainOutput, "MainEq", offset::MainEq, 28, 5},
    {Page::CenterOutput, "CenterEq", offset::CenterEq, 33, 5},
    {Page::SubOutput, "SubEq", offset::SubEq, 38, 5},
    {Page::SurroundOutput, "SurroundEq", offset::SurroundEq, 43, 5},
}};
constexpr std::size_t EqualizerRange::bandOffset(std::size_t i) const {
    return BandOffset(bandIndex(i));
}
constexpr bool EqualizersFollowTheBandRun() {
    for (const EqualizerRange& range : kEqualizers)
        if (range.offset != BandOffset(range.firstBand)) return false;
    return true;
}
static_assert(EqualizersFollowTheBandRun());

constexpr const EqualizerRange& EqualizerOf(Page eq) {
    for (const EqualizerRange& range : kEqualizers)
        if (range.eq == eq) return range;
    throw std::invalid_argument("the page shows no equalizer");
}

// Filter and compressor indices by name, in image order.
namespace filter_index {
inline constexpr std::size_t MicHpf = 0, EchoHpf = 1, EchoLpf = 2, ReverbHpf = 3, ReverbLpf = 4,
                             MainHpf = 5, CenterHpf = 6, CenterLpf = 7, SubHpf = 8, SubLpf = 9,
                             SurroundHpf = 10;
}
namespace compressor_index {
inline constexpr std::size_t MicComp = 0, MainComp = 1, CenterComp = 2, SubComp = 3,
                             SurroundComp = 4;
}

// The six delays, in the output order of the image; command 164 addresses each one by a
// channel code and a side, whose sum picks the field.
enum class DelayOutput { MainL, MainR, Center, Sub, SurroundL, SurroundR };
struct DelayField {
    DelayOutput output;
    std::size_t offset;
    uint8_t channelCode;
    uint8_t side;
};
inline constexpr std::size_t kDelayCount = 6;
inline constexpr uint32_t kDelayScale = 1000;  // stored value = knob value (ms) x 1000
inline constexpr std::array<DelayField, kDelayCount> kDelays{{
    {DelayOutput::MainL, offset::DelayMainL, 0, 0},
    {DelayOutput::MainR, offset::DelayMainR, 0, 1},
    {DelayOutput::Center, offset::DelayCenter, 2, 0},
    {DelayOutput::Sub, offset::DelaySub, 3, 0},
    {DelayOutput::SurroundL, offset::DelaySurroundL, 4, 0},
    {DelayOutput::SurroundR, offset::DelaySurroundR, 4, 1},
}};
constexpr std::size_t DelayOffset(DelayOutput out) {
    return kDelays[static_cast<std::size_t>(out)].offset;
}

// Little-endian field access. Offsets past the end of the image throw std::out_of_range.
uint8_t ReadU8(const ParameterImage& image, std::size_t at);
uint16_t ReadU16(const ParameterImage& image, std::size_t at);
int16_t ReadI16(const ParameterImage& image, std::size_t at);
uint32_t ReadU32(const ParameterImage& image, std::size_t at);
void WriteU8(ParameterImage& image, std::size_t at, uint8_t value);
void WriteU16(ParameterImage& image, std::size_t at, uint16_t value);
void WriteI16(ParameterImage& image, std::size_t at, int16_t value);
void WriteU32(ParameterImage& image, std::size_t at, uint32_t value);

// Decoded sub-records, as the filter math and the pages read them.
struct EqBand {
    int16_t Gain = 0;
    uint16_t FreqIndex = 0;
    uint8_t QIndex = 0;
    uint8_t BandType = 0;
    uint8_t BandOn = 0;
    uint8_t EqReserved7 = 0;
    bool operator==(const EqBand&) const = default;
};
struct Filter {
    uint16_t FreqIndex = 0;
    uint8_t FilterType = 0;
    uint8_t FilterKind = 0;
    uint8_t Slope = 0;
    uint8_t FilterReserved5 = 0;
    bool operator==(const Filter&) const = default;
};
struct Compressor {
    uint8_t CompReserved0 = 0;
    uint8_t AttackIndex = 0;
    uint8_t ReleaseIndex = 0;
    uint8_t RatioIndex = 0;
    int16_t Threshold = 0;
    uint16_t CompReserved6 = 0;
    bool operator==(const Compressor&) const = default;
};

// The record codec, one for the image and for the records the controls bind inside it:
// `record` points at a record's first byte, and its kSize bytes follow. Little-endian words.
uint16_t LoadU16(const uint8_t* p);
void StoreU16(uint8_t* p, uint16_t value);
EqBand DecodeEqBand(const uint8_t* record);
void EncodeEqBand(uint8_t* record, const EqBand& band);
Filter DecodeFilter(const uint8_t* record);
void EncodeFilter(uint8_t* record, const Filter& filter);
Compressor DecodeCompressor(const uint8_t* record);
void EncodeCompressor(uint8_t* record, const Compressor& comp);

// Records at an image offset (BandOffset, FilterOffset, CompressorOffset or offset::MicEqB + ...).
EqBand ReadEqBand(const ParameterImage& image, std::size_t at);
void WriteEqBand(ParameterImage& image, std::size_t at, const EqBand& band);
Filter ReadFilter(const ParameterImage& image, std::size_t at);
void WriteFilter(ParameterImage& image, std::size_t at, const Filter& filter);
Compressor ReadCompressor(const ParameterImage& image, std::size_t at);
void WriteCompressor(ParameterImage& image, std::size_t at, const Compressor& comp);

// Records by index: band 0..47, filter 0..10, compressor 0..4.
EqBand Band(const ParameterImage& image, std::size_t band);
Filter FilterAt(const ParameterImage& image, std::size_t filter);
Compressor CompressorAt(const ParameterImage& image, std::size_t comp);
uint32_t Delay(const ParameterImage& image, DelayOutput out);
void SetDelay(ParameterImage& image, DelayOutput out, uint32_t value);

// The built-in default image; its Checksum field holds 0 (it is never checked).
const ParameterImage& DefaultImage();
void ResetToDefaults(ParameterImage& image);

// 16-bit wrapping sum of bytes 0..697.
uint16_t ImageChecksum(const ParameterImage& image);
bool ChecksumValid(const ParameterImage& image);

// Before every slot write: tag, echo copies, checksum.
void StampForTransfer(ParameterImage& image);

// Device values kept beside the image, never in files.
struct MaxVolumes {
    uint8_t MusicMaxVol = 55;
    uint8_t MicMaxVol = 55;
    bool operator==(const MaxVolumes&) const = default;
};
inline constexpr uint8_t kMaxVolumeLimit = 60;

}  // namespace kdsp
