#include "app/scan_order.h"

#include <array>

#include "protocol/command_codes.h"

namespace kdsp {
namespace {

// Pair code of each main-page fader; the pair carries the fader's byte and its neighbour.
constexpr std::array<uint8_t, 14> kFaderPair{0, 0, 4, 4, 1, 1, 5, 5, 3, 3, 7, 7, 2, 2};
constexpr std::size_t kMixGroupCount = 4;
constexpr std::size_t kMixHalfStride = 2;

// The main page's delay knobs run Main L, Main R, Cen, Surround L, Surround R, Sub; the image
// keeps the delays in output order.
constexpr std::array<DelayOutput, kDelayCount> kKnobDelay{
    DelayOutput::MainL,     DelayOutput::MainR,     DelayOutput::Center,
    DelayOutput::SurroundL, DelayOutput::SurroundR, DelayOutput::Sub};

void Put(DeviceCommand& out, uint8_t byte) {
    out.payload.at(out.size++) = byte;
}

void PutU16(DeviceCommand& out, uint16_t value) {
    Put(out, static_cast<uint8_t>(value & 0xFF));
    Put(out, static_cast<uint8_t>(value >> 8));
}

void PutRecord(DeviceCommand& out, const ParameterImage& image, std::size_t at, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) Put(out, image.bytes.at(at + i));
}

template <std::size_t Offset>
void ImageByte(const ScanSource& src, std::size_t, DeviceCommand& out) {
    Put(out, ReadU8(src.image, Offset));
}

template <std::size_t Offset>
void ImageU16(const ScanSource& src, std::size_t, DeviceCommand& out) {
    PutU16(out, ReadU16(src.image, Offset));
}

void MixPair(const ScanSource& src, std::size_t fader, DeviceCommand& out) {
    const uint8_t k = kFaderPair.at(fader);
    const std::size_t at = offset::MixLevels + kMixSourcesPerGroup * (k % kMixGroupCount) +
                           kMixHalfStride * (k / kMixGroupCount);
    Put(out, k);
    Put(out, ReadU8(src.image, at));
    Put(out, ReadU8(src.image, at + 1));
}

void DelayOf(const ScanSource& src, std::size_t knob, DeviceCommand& out) {
    const DelayField& field = kDelays[static_cast<std::size_t>(kKnobDelay.at(knob))];
    Put(out, field.channelCode);
    Put(out, field.side);
    PutRecord(out, src.image, field.offset, sizeof(uint32_t));
}

void MusicMaxVol(const ScanSource& src, std::size_t, DeviceCommand& out) {
    Put(out, src.maxVolumes.MusicMaxVol);
}

void MicMaxVol(const ScanSource& src, std::size_t, DeviceCommand& out) {
    Put(out, src.maxVolumes.MicMaxVol);
}

void BandRecord(const ScanSource& src, std::size_t band, DeviceCommand& out) {
    out.sender = DeviceCommand::Sender::Band;
    Put(out, static_cast<uint8_t>(band));
    PutRecord(out, src.image, BandOffset(band), eq_band::kSize);
}

void CompressorRecord(const ScanSource& src, std::size_t comp, DeviceCommand& out) {
    Put(out, static_cast<uint8_t>(comp));
    PutRecord(out, src.image, CompressorOffset(comp), compressor_rec::kSize);
}

void FilterRecord(const ScanSource& src, std::size_t filter, DeviceCommand& out) {
    Put(out, static_cast<uint8_t>(filter));
    PutRecord(out, src.image, FilterOffset(filter), filter_rec::kSize);
}

// The L-R values are signed control values sent as their two's-complement low byte. Without
// a reader there is no value to send, and no command is built.
void ControlValue(const std::function<int()>& reader, DeviceCommand& out) {
    if (reader) Put(out, static_cast<uint8_t>(reader()));
}
void EchoDelayLR(const ScanSource& src, std::size_t, DeviceCommand& out) {
    ControlValue(src.echoDelayLR, out);
}
void EchoPreDelayLR(const ScanSource& src, std::size_t, DeviceCommand& out) {
    ControlValue(src.echoPreDelayLR, out);
}

using I = ScanItem;
namespace C = code;
constexpr ScanShape Each = ScanShape::Each;
constexpr ScanShape Group = ScanShape::Group;
namespace fi = filter_index;
namespace ci = compressor_index;

// clang-format off
constexpr ScanRow kScanOrder[] = {
    // step, item,                first, count, shape, code, payload, ends the tick
    {1,  I::MixFader,          0, 14, Each,  C::kMixPair, MixPair, true},
    {2,  I::MasterMusicFader,  0, 1,  Each,  C::kMaxVolumeMusic, ImageByte<offset::MaxVolumeMusic>, true},
    {3,  I::MasterMicFader,    0, 1,  Each,  C::kMaxVolumeMic, ImageByte<offset::MaxVolumeMic>, true},
    {4,  I::MasterEffectFader, 0, 1,  Each,  C::kMaxVolumeEffect, ImageByte<offset::MaxVolumeEffect>, true},
    {5,  I::DelayKnob,         0, 6,  Each,  C::kDelay, DelayOf, true},
    {6,  I::FbExKnob,          0, 1,  Each,  C::kFbExLevel, ImageByte<offset::FbExLevel>, true},
    {7,  I::MusicInputKnob,    0, 1,  Each,  C::kMusicInput, ImageByte<offset::MusicInput>, true},
    {8,  I::MusicMaxVolField,  0, 1,  Each,  C::kMusicMaxVol, MusicMaxVol, true},
    {9,  I::MicMaxVolField,    0, 1,  Each,  C::kMicMaxVol, MicMaxVol, true},
    {10, I::SourceButton,      0, 14, Each,  C::kMixPair, MixPair, true},
    {11, I::OutputMute,        0, 6,  Group, C::kOutputSwitches, ImageByte<offset::OutputSwitches>, false},
    // Main Output
    {12, I::Band,              28, 5, Each,  C::kEqBand, BandRecord, true},
    {12, I::Compressor,        ci::MainComp, 1, Group, C::kCompressor, CompressorRecord, true},
    {12, I::Filter,            fi::MainHpf, 1,  Group, C::kFilter, FilterRecord, true},
    // Center Output
    {13, I::Band,              33, 5, Each,  C::kEqBand, BandRecord, true},
    {13, I::Compressor,        ci::CenterComp, 1, Group, C::kCompressor, CompressorRecord, true},
    {13, I::Filter,            fi::CenterHpf, 1,  Group, C::kFilter, FilterRecord, true},
    {13, I::Filter,            fi::CenterLpf, 1,  Group, C::kFilter, FilterRecord, true},
    // Surround Output
    {14, I::Band,              43, 5, Each,  C::kEqBand, BandRecord, true},
    {14, I::Compressor,        ci::SurroundComp, 1, Group, C::kCompressor, CompressorRecord, true},
    {14, I::Filter,            fi::SurroundHpf, 1,  Group, C::kFilter, FilterRecord, true},
    // Subwoofer Output
    {15, I::Band,              38, 5, Each,  C::kEqBand, BandRecord, true},
    {15, I::Compressor,        ci::SubComp, 1, Group, C::kCompressor, CompressorRecord, true},
    {15, I::Filter,            fi::SubHpf, 1,  Group, C::kFilter, FilterRecord, true},
    {15, I::Filter,            fi::SubLpf, 1,  Group, C::kFilter, FilterRecord, true},
    {15, I::SubDecay,          0, 1,  Each,  C::kSubDecay, ImageByte<offset::SubDecay>, true},
    // Music Equalizer
    {16, I::Band,              15, 7, Each,  C::kEqBand, BandRecord, true},
    // Echo Effect
    {17, I::Band,              22, 3, Each,  C::kEqBand, BandRecord, true},
    {17, I::Filter,            fi::EchoHpf, 1,  Group, C::kFilter, FilterRecord, true},
    {17, I::Filter,            fi::EchoLpf, 1,  Group, C::kFilter, FilterRecord, true},
    {17, I::EchoLevel,         0, 1,  Each,  C::kEchoLevel, ImageByte<offset::EchoLevel>, true},
    {17, I::EchoDelay,         0, 1,  Each,  C::kEchoDelay, ImageU16<offset::EchoDelay>, true},
    {17, I::EchoRepeat,        0, 1,  Each,  C::kEchoRepeat, ImageByte<offset::EchoRepeat>, true},
    {17, I::EchoPreDelay,      0, 1,  Each,  C::kEchoPreDelay, ImageU16<offset::EchoPreDelay>, true},
    {17, I::EchoDelayLR,       0, 1,  Each,  C::kEchoDelayLR, EchoDelayLR, true},
    {17, I::EchoPreDelayLR,    0, 1,  Each,  C::kEchoPreDelayLR, EchoPreDelayLR, true},
    // Reverb Effect
    {18, I::Band,              25, 3, Each,  C::kEqBand, BandRecord, true},
    {18, I::Filter,            fi::ReverbHpf, 1, Group, C::kFilter, FilterRecord, true},
    {18, I::Filter,            fi::ReverbLpf, 1, Group, C::kFilter, FilterRecord, true},
    {18, I::ReverbLevel,       0, 1,  Each,  C::kReverbLevel, ImageByte<offset::ReverbLevel>, true},
    {18, I::ReverbTime,        0, 1,  Each,  C::kReverbTime, ImageByte<offset::ReverbTime>, true},
    {18, I::ReverbPreDelay,    0, 1,  Each,  C::kReverbPreDelay, ImageU16<offset::ReverbPreDelay>, true},
    // Mic Equalizer
    {19, I::Compressor,        ci::MicComp, 1, Group, C::kCompressor, CompressorRecord, true},
    {19, I::Filter,            fi::MicHpf, 1,  Group, C::kFilter, FilterRecord, true},
    {19, I::Band,              0, 15, Each,  C::kEqBand, BandRecord, true},
};
// clang-format on

constexpr std::size_t kRowCount = std::size(kScanOrder);

constexpr std::array<std::size_t, kRowCount + 1> RowStarts() {
    std::array<std::size_t, kRowCount + 1> starts{};
    for (std::size_t r = 0; r < kRowCount; ++r) starts[r + 1] = starts[r] + kScanOrder[r].count;
    return starts;
}
constexpr auto kRowStarts = RowStarts();

}  // namespace

std::span<const ScanRow> ScanOrder() {
    return kScanOrder;
}

std::size_t ScanControlCount() {
    return kRowStarts[kRowCount];
}

std::size_t ScanRowStart(std::size_t row) {
    return kRowStarts.at(row);
}

std::optional<std::size_t> ScanControlOf(ScanItem item, std::size_t index) {
    for (std::size_t r = 0; r < kRowCount; ++r) {
        const ScanRow& row = kScanOrder[r];
        if (row.item == item && index >= row.first && index < row.first + row.count)
            return kRowStarts[r] + (index - row.first);
    }
    return std::nullopt;
}

DeviceCommand BuildScanCommand(const ScanRow& row, const ScanSource& source, std::size_t index) {
    DeviceCommand command;
    command.code = row.code;
    row.build(source, index, command);
    return command;
}

uint8_t MixPairOfFader(std::size_t fader) {
    return kFaderPair.at(fader);
}

}  // namespace kdsp
