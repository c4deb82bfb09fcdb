/*
 * Turns one constexpr table into the scheduler's work: what is tested, in what order, and which
 * command results. When a page plugs a flag, ScanControlOf maps its item and index to a slot in
 * one flat control list. On a tick the scheduler walks ScanOrder, finds a row's slots from
 * ScanRowStart and passes the raised index to BuildScanCommand. Slots and rows agree because
 * kRowStarts is summed from the same table, so moving a row changes both its slots and its
 * priority.
 */
#include "app/scan_order.h"

#include <algorithm>
#include <array>

#include "core/main_page_fields.h"
#include "core/parameter_commands.h"

namespace kdsp {
namespace {

// The two lookup cases read the main page's tables through at(), so their index must be a column
// or knob number of that page; other rows keep their index. The switch has no default, which lets
// a compiler warn when an enumerator is added without a case.
std::size_t CommandIndexOf(CommandIndex rule, std::size_t control) {
    switch (rule) {
        case CommandIndex::MixColumn:
            return MixPairOf(main_page::kMixFields.at(control));
        case CommandIndex::DelayKnob:
            return static_cast<std::size_t>(main_page::kDelayOutputs.at(control));
        case CommandIndex::Control:
            break;
    }
    return control;
}

// The value of a command that carries no image bytes. The L-R values are signed control
// values sent as their two's-complement low byte; without a reader there is no value.
std::optional<int> OutsideValueOf(const ScanSource& source, OutsideValue value) {
    switch (value) {
        case OutsideValue::MusicMaxVol:
            return source.maxVolumes.MusicMaxVol;
        case OutsideValue::MicMaxVol:
            return source.maxVolumes.MicMaxVol;
        case OutsideValue::EchoDelayLR:
            // An empty std::function throws when called, so the reader is tested first; without
            // one the break leads to the nullopt below.
            if (source.echoDelayLR) return source.echoDelayLR();
            break;
        case OutsideValue::EchoPreDelayLR:
            if (source.echoPreDelayLR) return source.echoPreDelayLR();
            break;
        case OutsideValue::None:
            break;
    }
    return std::nullopt;
}

using I = ScanItem;
namespace C = code;
constexpr ScanShape Each = ScanShape::Each;
constexpr ScanShape Group = ScanShape::Group;
constexpr CommandIndex Same = CommandIndex::Control;
constexpr CommandIndex Mix = CommandIndex::MixColumn;
constexpr CommandIndex Knob = CommandIndex::DelayKnob;
namespace fi = filter_index;
namespace ci = compressor_index;

// The bands of one equalizer, each tested on its own.
constexpr ScanRow BandRow(uint8_t step, Page eq) {
    // Taking the range from EqualizerOf keeps the table in step with the band layout. Because
    // kScanOrder is constexpr, the lookup happens at compile time.
    const EqualizerRange& range = EqualizerOf(eq);
    return {step,
            ScanItem::Band,
            static_cast<uint8_t>(range.firstBand),
            static_cast<uint8_t>(range.bandCount),
            Each,
            C::kEqBand,
            Same,
            true};
}

// clang-format off
constexpr ScanRow kScanOrder[] = {
    // step, item,                first, count, shape, code, command index, ends the tick
    {1,  I::MixFader,          0, 14, Each,  C::kMixPair, Mix, true},
    {2,  I::MasterMusicFader,  0, 1,  Each,  C::kMaxVolumeMusic, Same, true},
    {3,  I::MasterMicFader,    0, 1,  Each,  C::kMaxVolumeMic, Same, true},
    {4,  I::MasterEffectFader, 0, 1,  Each,  C::kMaxVolumeEffect, Same, true},
    {5,  I::DelayKnob,         0, 6,  Each,  C::kDelay, Knob, true},
    {6,  I::FbExKnob,          0, 1,  Each,  C::kFbExLevel, Same, true},
    {7,  I::MusicInputKnob,    0, 1,  Each,  C::kMusicInput, Same, true},
    {8,  I::MusicMaxVolField,  0, 1,  Each,  C::kMusicMaxVol, Same, true},
    {9,  I::MicMaxVolField,    0, 1,  Each,  C::kMicMaxVol, Same, true},
    {10, I::SourceButton,      0, 14, Each,  C::kMixPair, Mix, true},
    {11, I::OutputMute,        0, 6,  Group, C::kOutputSwitches, Same, false},
    // Main Output
    BandRow(12, Page::MainOutput),
    {12, I::Compressor,        ci::MainComp, 1, Group, C::kCompressor, Same, true},
    {12, I::Filter,            fi::MainHpf, 1,  Group, C::kFilter, Same, true},
    // Center Output
    BandRow(13, Page::CenterOutput),
    {13, I::Compressor,        ci::CenterComp, 1, Group, C::kCompressor, Same, true},
    {13, I::Filter,            fi::CenterHpf, 1,  Group, C::kFilter, Same, true},
    {13, I::Filter,            fi::CenterLpf, 1,  Group, C::kFilter, Same, true},
    // Surround Output
    BandRow(14, Page::SurroundOutput),
    {14, I::Compressor,        ci::SurroundComp, 1, Group, C::kCompressor, Same, true},
    {14, I::Filter,            fi::SurroundHpf, 1,  Group, C::kFilter, Same, true},
    // Subwoofer Output
    BandRow(15, Page::SubOutput),
    {15, I::Compressor,        ci::SubComp, 1, Group, C::kCompressor, Same, true},
    {15, I::Filter,            fi::SubHpf, 1,  Group, C::kFilter, Same, true},
    {15, I::Filter,            fi::SubLpf, 1,  Group, C::kFilter, Same, true},
    {15, I::SubDecay,          0, 1,  Each,  C::kSubDecay, Same, true},
    // Music Equalizer
    BandRow(16, Page::MusicEq),
    // Echo Effect
    BandRow(17, Page::EchoEffect),
    {17, I::Filter,            fi::EchoHpf, 1,  Group, C::kFilter, Same, true},
    {17, I::Filter,            fi::EchoLpf, 1,  Group, C::kFilter, Same, true},
    {17, I::EchoLevel,         0, 1,  Each,  C::kEchoLevel, Same, true},
    {17, I::EchoDelay,         0, 1,  Each,  C::kEchoDelay, Same, true},
    {17, I::EchoRepeat,        0, 1,  Each,  C::kEchoRepeat, Same, true},
    {17, I::EchoPreDelay,      0, 1,  Each,  C::kEchoPreDelay, Same, true},
    {17, I::EchoDelayLR,       0, 1,  Each,  C::kEchoDelayLR, Same, true},
    {17, I::EchoPreDelayLR,    0, 1,  Each,  C::kEchoPreDelayLR, Same, true},
    // Reverb Effect
    BandRow(18, Page::ReverbEffect),
    {18, I::Filter,            fi::ReverbHpf, 1, Group, C::kFilter, Same, true},
    {18, I::Filter,            fi::ReverbLpf, 1, Group, C::kFilter, Same, true},
    {18, I::ReverbLevel,       0, 1,  Each,  C::kReverbLevel, Same, true},
    {18, I::ReverbTime,        0, 1,  Each,  C::kReverbTime, Same, true},
    {18, I::ReverbPreDelay,    0, 1,  Each,  C::kReverbPreDelay, Same, true},
    // Mic Equalizer
    {19, I::Compressor,        ci::MicComp, 1, Group, C::kCompressor, Same, true},
    {19, I::Filter,            fi::MicHpf, 1,  Group, C::kFilter, Same, true},
    BandRow(19, Page::MicEq),
};
// clang-format on

constexpr std::size_t kRowCount = std::size(kScanOrder);

// Running sum of the row counts. The 14 mix faders give the next row the start 14, the three
// master faders take slots 14 to 16, the delay row starts at 17 and the one after it at 23. The
// extra last entry holds the total.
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
    // at() throws std::out_of_range for a row beyond the table, except that the row count itself
    // is accepted and gives the total.
    return kRowStarts.at(row);
}

std::optional<std::size_t> ScanControlOf(ScanItem item, std::size_t index) {
    for (std::size_t r = 0; r < kRowCount; ++r) {
        const ScanRow& row = kScanOrder[r];
        // Band, Compressor and Filter appear in several rows, so the item alone does not identify
        // the row. The range test also keeps the subtraction from wrapping: DelayKnob 2 lies
        // within 0 to 5 of the row starting at 17 and gets slot 19.
        if (row.item == item && index >= row.first && index < row.first + row.count)
            return kRowStarts[r] + (index - row.first);
    }
    return std::nullopt;
}

// `index` is the item's own index, not a slot in the control list. For a group row the scheduler
// passes row.first, so any raised output mute leads to index 0.
DeviceCommand BuildScanCommand(const ScanRow& row, const ScanSource& source, std::size_t index) {
    DeviceCommand command;
    command.code = row.code;
    // A bypassed band goes out with a gain of 0; the link's band sender sees to that.
    if (row.code == code::kEqBand) command.sender = DeviceCommand::Sender::Band;
    // Each code used in the scan table needs an entry in the command table, as the result is
    // dereferenced at once.
    const ParameterCommand& carrier = *FindParameterCommand(row.code);
    CommandPayload payload;
    if (carrier.shape == CommandShape::Outside) {
        const auto value = OutsideValueOf(source, carrier.outside);
        // Returns before a payload is copied; the scheduler skips a command of size 0 and goes on
        // to the next row.
        if (!value) return command;
        payload = EncodeOutside(carrier, *value);
    } else {
        // The image is read now, not when the flag was raised, so several quick edits of one field
        // go out as one command with the latest value.
        payload = EncodeFromImage(carrier, source.image, CommandIndexOf(row.index, index));
    }
    std::copy_n(payload.bytes.begin(), payload.size, command.payload.begin());
    command.size = static_cast<uint8_t>(payload.size);
    return command;
}

}  // namespace kdsp
