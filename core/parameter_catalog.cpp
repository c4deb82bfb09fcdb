#include "core/parameter_catalog.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace kdsp::catalog {
namespace {

using E = Encoding;
using G = Page;
using U = Unit;
using T = TextKind;

constexpr int64_t kByteMax = 0xFF;
constexpr int64_t kWordMax = 0xFFFF;
constexpr int64_t kDelayMax = 100 * kDelayScale;  // the delay knobs go to 100 ms
constexpr int64_t kMixLevelMax = 50;
constexpr int64_t kMasterLevelMax = kMaxVolumeLimit;
constexpr int64_t kEffectLevelMax = 80;
constexpr int64_t kSubDecayMax = 50;
constexpr int64_t kEchoDelayMax = 300;
constexpr int64_t kPreDelayMax = 100;
constexpr int64_t kThresholdMin = -20;
constexpr int64_t kThresholdMax = 22;
constexpr int64_t kMusicInputMax = 4;
constexpr int64_t kFbExMax = 5;
constexpr int64_t kFilterFamilyMax = kFilterLinkwitzRiley;
constexpr int64_t kSlopeMax = 3;  // 48 dB/octave; the pages offer up to 24
constexpr uint8_t kOutputSwitchBits = 0x3F;

constexpr Member Byte(std::string_view name, std::size_t at) {
    return {name, at, E::U8, 0, kByteMax, T::None};
}
constexpr Member Run(std::string_view name, std::size_t at, std::size_t count) {
    return {name, at, E::Bytes, 0, kByteMax, T::None, count};
}
constexpr Member Level(std::string_view name, std::size_t at, int64_t max, T text = T::Level) {
    return {name, at, E::Low7, 0, max, text};
}
// The echo and reverb times, in milliseconds.
constexpr Member Millis(std::string_view name, std::size_t at, int64_t max, T text = T::Integer) {
    return {name, at, E::U16, 0, max, text, 1, 0, U::Millisecond};
}

constexpr Member kEqBandMembers[] = {
    {"Gain", eq_band::Gain, E::I16, kGainMin, kGainMax, T::Gain, 1, 0, U::Decibel},
    {"FreqIndex", eq_band::FreqIndex, E::U16, 0, kFreqIndexMax, T::FreqLabel, 1, 0, U::Hz},
    {"QIndex", eq_band::QIndex, E::U8, 0, kBandwidthStepMax, T::Bandwidth, 1, 0, U::Octave},
    {"BandType", eq_band::BandType, E::U8, 0, kBandHighShelf, T::BandType},
    {"BandOn", eq_band::BandOn, E::U8, 0, kBandActive, T::BandOn},
    Byte("EqReserved7", eq_band::EqReserved7),
};

constexpr Member kFilterMembers[] = {
    {"FreqIndex", filter_rec::FreqIndex, E::U16, 0, kFreqIndexMax, T::FilterFreq, 1, 0, U::Hz},
    {"FilterType", filter_rec::FilterType, E::U8, 0, kFilterFamilyMax, T::FilterType},
    {"FilterKind", filter_rec::FilterKind, E::U8, 0, kFilterLowPass, T::FilterKind},
    {"Slope", filter_rec::Slope, E::U8, 0, kSlopeMax, T::Slope},
    Byte("FilterReserved5", filter_rec::FilterReserved5),
};

constexpr Member kCompressorMembers[] = {
    Byte("CompReserved0", compressor_rec::CompReserved0),
    Level("AttackIndex", compressor_rec::AttackIndex, kAttackSteps - 1, T::AttackTime),
    Level("ReleaseIndex", compressor_rec::ReleaseIndex, kReleaseSteps - 1, T::ReleaseTime),
    Level("RatioIndex", compressor_rec::RatioIndex, kRatioSteps - 1, T::Ratio),
    {"Threshold", compressor_rec::Threshold, E::I16, kThresholdMin, kThresholdMax, T::Integer, 1, 0,
     U::Decibel},
    Run("CompReserved6", compressor_rec::CompReserved6, 2),
};

constexpr Entry Plain(G group, Member field) {
    return {Shape::Plain, group, field};
}
// A run of `count` records of one layout (one record: Shape::Record).
constexpr Entry Records(Shape shape, G group, std::string_view name, std::size_t at,
                        std::span<const Member> members, std::size_t size, std::size_t count = 1) {
    return {shape, group, {name, at, E::Bytes, 0, 0, T::None}, members, size, count};
}
constexpr Entry Bands(G group, std::string_view name, std::size_t at, std::size_t count) {
    return Records(Shape::RecordArray, group, name, at, kEqBandMembers, eq_band::kSize, count);
}
constexpr Entry FilterRecord(G group, std::string_view name, std::size_t at) {
    return Records(Shape::Record, group, name, at, kFilterMembers, filter_rec::kSize);
}
constexpr Entry CompressorRecord(G group, std::string_view name, std::size_t at) {
    return Records(Shape::Record, group, name, at, kCompressorMembers, compressor_rec::kSize);
}
constexpr Entry Mix(std::string_view name, std::size_t at, G group = G::Main) {
    return Plain(group, Level(name, at, kMixLevelMax, T::MixLevel));
}
// The knob shows milliseconds; the field holds thousandths of them.
constexpr Entry DelayKnob(std::string_view name, std::size_t at) {
    return Plain(G::Main,
                 {name, at, E::U32, 0, kDelayMax, T::DelayMs, 1, 0, U::Millisecond, kDelayScale});
}

using namespace offset;

// The field map, in image order. The mix bytes of the Sub group's Echo and Rev sources have
// no control on the main page; MicEqB is a second bank no page shows.
constexpr Entry kCatalog[] = {
    Plain(G::None, Byte("ImageTag", ImageTag)),
    Plain(G::Main, {"MusicInput", MusicInput, E::U8, 0, kMusicInputMax, T::MusicInput}),
    Plain(G::Main, {"FbExLevel", FbExLevel, E::U8, 0, kFbExMax, T::FbEx}),
    Plain(G::None, Byte("Reserved3", Reserved3)),
    Plain(G::Main, Level("MaxVolumeMusic", MaxVolumeMusic, kMasterLevelMax)),
    Plain(G::Main, Level("MaxVolumeMic", MaxVolumeMic, kMasterLevelMax)),
    Plain(G::None, Byte("StatusFlags", StatusFlags)),
    Plain(G::Main, Level("MaxVolumeEffect", MaxVolumeEffect, kEffectLevelMax)),
    Plain(G::SubOutput, Level("SubDecay", SubDecay, kSubDecayMax)),
    Plain(G::None, Byte("Reserved9", Reserved9)),
    Mix("MixMainMusic", MixMainMusic),
    Mix("MixMainMic", MixMainMic),
    Mix("MixMainEcho", MixMainEcho),
    Mix("MixMainRev", MixMainRev),
    Mix("MixCenterMusic", MixCenterMusic),
    Mix("MixCenterMic", MixCenterMic),
    Mix("MixCenterEcho", MixCenterEcho),
    Mix("MixCenterRev", MixCenterRev),
    Mix("MixSubMusic", MixSubMusic),
    Mix("MixSubMic", MixSubMic),
    Mix("MixSubEcho", MixSubEcho, G::None),
    Mix("MixSubRev", MixSubRev, G::None),
    Mix("MixSurroundMusic", MixSurroundMusic),
    Mix("MixSurroundMic", MixSurroundMic),
    Mix("MixSurroundEcho", MixSurroundEcho),
    Mix("MixSurroundRev", MixSurroundRev),
    Bands(G::MicEq, "MicEq", MicEq, 15),
    Bands(G::MusicEq, "MusicEq", MusicEq, 7),
    Bands(G::EchoEffect, "EchoEq", EchoEq, 3),
    Bands(G::ReverbEffect, "ReverbEq", ReverbEq, 3),
    Bands(G::MainOutput, "MainEq", MainEq, 5),
    Bands(G::CenterOutput, "CenterEq", CenterEq, 5),
    Bands(G::SubOutput, "SubEq", SubEq, 5),
    Bands(G::SurroundOutput, "SurroundEq", SurroundEq, 5),
    Bands(G::None, "MicEqB", MicEqB, kMicEqBBandCount),
    FilterRecord(G::MicEq, "MicHpf", MicHpf),
    FilterRecord(G::EchoEffect, "EchoHpf", EchoHpf),
    FilterRecord(G::EchoEffect, "EchoLpf", EchoLpf),
    FilterRecord(G::ReverbEffect, "ReverbHpf", ReverbHpf),
    FilterRecord(G::ReverbEffect, "ReverbLpf", ReverbLpf),
    FilterRecord(G::MainOutput, "MainHpf", MainHpf),
    FilterRecord(G::CenterOutput, "CenterHpf", CenterHpf),
    FilterRecord(G::CenterOutput, "CenterLpf", CenterLpf),
    FilterRecord(G::SubOutput, "SubHpf", SubHpf),
    FilterRecord(G::SubOutput, "SubLpf", SubLpf),
    FilterRecord(G::SurroundOutput, "SurroundHpf", SurroundHpf),
    CompressorRecord(G::MicEq, "MicComp", MicComp),
    CompressorRecord(G::MainOutput, "MainComp", MainComp),
    CompressorRecord(G::CenterOutput, "CenterComp", CenterComp),
    CompressorRecord(G::SubOutput, "SubComp", SubComp),
    CompressorRecord(G::SurroundOutput, "SurroundComp", SurroundComp),
    DelayKnob("DelayMainL", DelayMainL),
    DelayKnob("DelayMainR", DelayMainR),
    DelayKnob("DelayCenter", DelayCenter),
    DelayKnob("DelaySub", DelaySub),
    DelayKnob("DelaySurroundL", DelaySurroundL),
    DelayKnob("DelaySurroundR", DelaySurroundR),
    Plain(G::EchoEffect, Level("EchoLevel", EchoLevel, kEffectLevelMax)),
    Plain(G::None, Run("Reserved661", Reserved661, 2)),
    Plain(G::EchoEffect, Level("EchoRepeat", EchoRepeat, kEffectLevelMax)),
    Plain(G::EchoEffect, Millis("EchoDelay", EchoDelay, kEchoDelayMax)),
    Plain(G::None, Run("Reserved666", Reserved666, 4)),
    Plain(G::EchoEffect, Millis("EchoPreDelay", EchoPreDelay, kPreDelayMax)),
    Plain(G::None, Byte("EchoLevelB", EchoLevelB)),
    Plain(G::None, Run("Reserved673", Reserved673, 2)),
    Plain(G::None, Byte("EchoRepeatB", EchoRepeatB)),
    Plain(G::EchoEffect, Millis("EchoDelayB", EchoDelayB, kEchoDelayMax, T::DelayLR)),
    Plain(G::None, Run("Reserved678", Reserved678, 4)),
    Plain(G::EchoEffect, Millis("EchoPreDelayB", EchoPreDelayB, kPreDelayMax, T::PreDelayLR)),
    Plain(G::ReverbEffect, Level("ReverbTime", ReverbTime, kEffectLevelMax)),
    Plain(G::None, Byte("Reserved685", Reserved685)),
    Plain(G::None, Byte("Reserved686", Reserved686)),
    Plain(G::ReverbEffect, Level("ReverbLevel", ReverbLevel, kEffectLevelMax)),
    Plain(G::None, Byte("Reserved688", Reserved688)),
    Plain(G::None, Byte("Reserved689", Reserved689)),
    Plain(G::ReverbEffect, Millis("ReverbPreDelay", ReverbPreDelay, kPreDelayMax)),
    Plain(G::Main, {"OutputSwitches", OutputSwitches, E::Masked, 0, kOutputSwitchBits,
                    T::OutputSwitches, 1, kOutputSwitchBits}),
    Plain(G::None, Run("Reserved693", Reserved693, 5)),
    Plain(G::None, {"Checksum", Checksum, E::U16, 0, kWordMax, T::None}),
};

std::size_t EncodedSize(Encoding encoding) {
    switch (encoding) {
        case E::U16:
        case E::I16:
            return 2;
        case E::U32:
            return 4;
        default:
            return 1;
    }
}

// Adds the values of one member (a byte run gives one value per byte).
void AddMember(std::vector<Field>& out, const Entry& entry, const Member& member,
               std::string prefix, int record, std::size_t recordOffset) {
    const std::size_t at =
        entry.shape == Shape::Plain ? member.offset : recordOffset + member.offset;
    std::string name = std::move(prefix) + std::string(member.name);
    if (member.encoding != E::Bytes) {
        out.push_back({name, &entry, &member, record, -1, recordOffset, at, member.encoding,
                       EncodedSize(member.encoding), member.min, member.max});
        return;
    }
    for (std::size_t i = 0; i < member.count; ++i) {
        out.push_back({name + "[" + std::to_string(i) + "]", &entry, &member, record,
                       static_cast<int>(i), recordOffset, at + i, E::U8, 1, member.min,
                       member.max});
    }
}

std::vector<Field> BuildFields() {
    std::vector<Field> fields;
    for (const Entry& entry : kCatalog) {
        if (entry.shape == Shape::Plain) {
            AddMember(fields, entry, entry.field, "", -1, entry.field.offset);
            continue;
        }
        for (std::size_t r = 0; r < entry.recordCount; ++r) {
            std::string prefix(entry.field.name);
            int record = -1;
            if (entry.shape == Shape::RecordArray) {
                prefix += "[" + std::to_string(r) + "]";
                record = static_cast<int>(r);
            }
            prefix += ".";
            const std::size_t recordOffset = entry.field.offset + r * entry.recordSize;
            for (const Member& member : entry.members) {
                AddMember(fields, entry, member, prefix, record, recordOffset);
            }
        }
    }
    return fields;
}

std::string Exact(std::string_view text) {
    return std::string(text);
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

using NameMap = std::map<std::string, const Field*, std::less<>>;

NameMap IndexBy(std::string (*key)(std::string_view)) {
    NameMap map;
    for (const Field& field : Fields()) map.emplace(key(field.name), &field);
    return map;
}

}  // namespace

std::span<const Entry> Entries() {
    return kCatalog;
}

bool Field::hasText() const {
    return entry->page != G::None && member->text != T::None;
}

uint32_t Field::mask() const {
    switch (encoding) {
        case E::Low7:
            return kLow7BitsMask;
        case E::Masked:
            return member->mask;
        default:
            return size >= 4 ? UINT32_MAX : (1u << (8 * size)) - 1;
    }
}

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = BuildFields();
    return fields;
}

const Field* Find(std::string_view name) {
    static const NameMap byName = IndexBy(Exact);
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const Field* FindIgnoringCase(std::string_view name) {
    static const NameMap byName = IndexBy(Lowered);
    const auto it = byName.find(Lowered(name));
    return it == byName.end() ? nullptr : it->second;
}

std::vector<const Field*> FieldsOn(Page page) {
    std::vector<const Field*> out;
    for (const Field& field : Fields()) {
        if (field.page() == page) out.push_back(&field);
    }
    return out;
}

ControlRange ControlRangeAt(std::size_t at) {
    static const std::vector<const Field*> byOffset = [] {
        std::vector<const Field*> table(kImageSize, nullptr);
        for (const Field& field : Fields()) table[field.offset] = &field;
        return table;
    }();
    const Field* field = byOffset.at(at);
    if (field == nullptr) throw std::out_of_range("no value starts at this offset");
    const int64_t scale = field->member->controlScale;
    return {static_cast<int>(field->min / scale), static_cast<int>(field->max / scale)};
}

int64_t Read(const ParameterImage& image, const Field& field) {
    switch (field.encoding) {
        case E::U16:
            return ReadU16(image, field.offset);
        case E::I16:
            return ReadI16(image, field.offset);
        case E::U32:
            return ReadU32(image, field.offset);
        default:
            return ReadU8(image, field.offset);
    }
}

void Write(ParameterImage& image, const Field& field, int64_t value) {
    switch (field.encoding) {
        case E::U16:
            StoreWord(image, field.offset, static_cast<int>(value));
            break;
        case E::I16:
            WriteI16(image, field.offset, static_cast<int16_t>(value));
            break;
        case E::U32:
            WriteU32(image, field.offset, static_cast<uint32_t>(value));
            break;
        case E::Low7:
            StoreLow7Bits(image, field.offset, static_cast<int>(value));
            break;
        case E::Masked: {
            const uint8_t mask = field.member->mask;
            const uint8_t kept = ReadU8(image, field.offset) & static_cast<uint8_t>(~mask);
            WriteU8(image, field.offset, kept | (static_cast<uint8_t>(value) & mask));
            break;
        }
        default:
            StoreByte(image, field.offset, static_cast<int>(value));
            break;
    }
}

bool Valid(const Field& field, int64_t value) {
    return value >= field.min && value <= field.max;
}

std::optional<Carrier> CarrierOf(const Field& field) {
    const ParameterCommand* command = CommandCarrying(field.offset);
    if (command == nullptr) return std::nullopt;
    return Carrier{command, *CarriedIndex(*command, field.offset)};
}

}  // namespace kdsp::catalog
