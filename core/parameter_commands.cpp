/*
 * Translates between parameter image bytes and command payloads, driven by one constant table that
 * ties a code to a payload shape and a stretch of the image. Sending goes from a table row and an
 * index to prefix bytes followed by image bytes as stored. Receiving checks the length, reads the
 * index and returns the place and bytes to set, leaving the write to the caller. Both directions
 * share one offset calculation, so they agree on where an index lies. Values kept beside the image
 * take a separate one-byte path.
 */
#include "core/parameter_commands.h"

#include <algorithm>

namespace kdsp {
namespace {

using S = CommandShape;
using O = OutsideValue;
namespace c = code;

// Both the size column of the delay row and the step between neighbouring delays.
constexpr std::size_t kDelayBytes = sizeof(uint32_t);

// clang-format off
constexpr ParameterCommand kCommands[] = {
    // code, trace name, shape, image base, bytes per index, indices, outside value
    {c::kMaxVolumeMusic, "max volume music", S::Field, offset::MaxVolumeMusic, 1},
    {c::kMaxVolumeMic, "max volume mic", S::Field, offset::MaxVolumeMic, 1},
    {c::kMaxVolumeEffect, "max volume effect", S::Field, offset::MaxVolumeEffect, 1},
    {c::kMixPair, "mix pair", S::MixPair, offset::MixLevels, 2, kMixPairCount},
    {c::kDelay, "delay", S::Delay, offset::DelayMainL, kDelayBytes, kDelayCount},
    {c::kFbExLevel, "fb-ex level", S::Field, offset::FbExLevel, 1},
    {c::kMusicInput, "music input", S::Field, offset::MusicInput, 1},
    {c::kMusicMaxVol, "music max vol", S::Outside, 0, 0, 1, O::MusicMaxVol},
    {c::kMicMaxVol, "mic max vol", S::Outside, 0, 0, 1, O::MicMaxVol},
    {c::kEqBand, "band", S::Indexed, offset::MicEq, eq_band::kSize, kBandCount},
    {c::kCompressor, "compressor", S::Indexed, offset::MicComp, compressor_rec::kSize, kCompressorCount},
    {c::kFilter, "filter", S::Indexed, offset::MicHpf, filter_rec::kSize, kFilterCount},
    {c::kSubDecay, "sub decay", S::Field, offset::SubDecay, 1},
    {c::kOutputSwitches, "output switches", S::Field, offset::OutputSwitches, 1},
    {c::kEchoLevel, "echo level", S::Field, offset::EchoLevel, 1},
    {c::kEchoDelay, "echo delay", S::Field, offset::EchoDelay, 2},
    {c::kEchoRepeat, "echo repeat", S::Field, offset::EchoRepeat, 1},
    {c::kEchoPreDelay, "echo pre-delay", S::Field, offset::EchoPreDelay, 2},
    {c::kEchoDelayLR, "echo delay l-r", S::Outside, 0, 0, 1, O::EchoDelayLR},
    {c::kEchoPreDelayLR, "echo pre-delay l-r", S::Outside, 0, 0, 1, O::EchoPreDelayLR},
    {c::kReverbLevel, "reverb level", S::Field, offset::ReverbLevel, 1},
    {c::kReverbTime, "reverb time", S::Field, offset::ReverbTime, 1},
    {c::kReverbPreDelay, "reverb pre-delay", S::Field, offset::ReverbPreDelay, 2},
};
// clang-format on

// Command 164 picks its field by channel code plus side, which is the delay's position in
// the image's output order.
constexpr bool DelaysInChannelOrder() {
    for (std::size_t d = 0; d < kDelayCount; ++d) {
        const DelayField& field = kDelays[d];
        // ReceivedIndex takes this sum as the index, 4 + 1 = 5 for SurroundR, so entry d has to
        // sum to d.
        if (field.channelCode + field.side != d) return false;
        // CarriedOffset computes the place from base and size without looking in kDelays, so the
        // delays have to lie 4 bytes apart: Sub, index 3, at 636 + 12 = 648.
        if (field.offset != offset::DelayMainL + kDelayBytes * d) return false;
    }
    return true;
}
static_assert(DelaysInChannelOrder());

// Throws std::out_of_range past 9 bytes; an index plus an 8-byte record fills the payload exactly.
void Put(CommandPayload& out, uint8_t byte) {
    out.bytes.at(out.size++) = byte;
}

void PutImage(CommandPayload& out, const ParameterImage& image, std::size_t at, std::size_t n) {
    // Image words are little-endian, as on the link, so the bytes need no conversion.
    for (std::size_t i = 0; i < n; ++i) Put(out, image.bytes.at(at + i));
}

// Payload bytes in front of the image bytes.
std::size_t PrefixSize(CommandShape shape) {
    // These counts have to match what EncodeFromImage puts first, because DecodeImageWrite skips
    // that many bytes.
    switch (shape) {
        case S::Indexed:
        case S::MixPair:
            return 1;
        case S::Delay:
            return 2;
        default:
            return 0;
    }
}

// Reads p without a length check, so the caller has to compare the length first. The result is not
// yet held against the command's count.
std::optional<std::size_t> ReceivedIndex(const ParameterCommand& command,
                                         std::span<const uint8_t> p) {
    switch (command.shape) {
        case S::Field:
            return 0;
        case S::Indexed:
        case S::MixPair:
            return p[0];
        case S::Delay:
            return static_cast<std::size_t>(p[0]) + p[1];
        case S::Outside:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::span<const ParameterCommand> ParameterCommands() {
    return kCommands;
}

const ParameterCommand* FindParameterCommand(uint8_t code) {
    const auto* it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [code](const ParameterCommand& c) { return c.code == code; });
    return it == std::end(kCommands) ? nullptr : it;
}

std::size_t CarriedOffset(const ParameterCommand& command, std::size_t index) {
    // Mix pairs need their own formula because the two halves of a group are four codes apart:
    // pair 1 lies at 14, pair 5 at 10 + 4 + 2 = 16. The other runs are contiguous, so band 15 lies
    // at 26 + 8 x 15 = 146.
    if (command.shape == S::MixPair) return MixPairOffset(index);
    return command.base + command.size * index;
}

std::optional<std::size_t> CarriedIndex(const ParameterCommand& command, std::size_t at) {
    if (command.shape == S::Outside) return std::nullopt;
    // Tries the indices in turn because mix pairs do not follow each other in offset order; byte
    // 17 is found in pair 5, which covers 16 and 17.
    for (std::size_t index = 0; index < command.count; ++index) {
        const std::size_t first = CarriedOffset(command, index);
        if (at >= first && at < first + command.size) return index;
    }
    return std::nullopt;
}

const ParameterCommand* CommandCarrying(std::size_t at) {
    for (const ParameterCommand& command : kCommands) {
        if (CarriedIndex(command, at)) return &command;
    }
    // Reached for MicEqB, for example: the 48 bands end at 26 + 8 x 48 = 410, where it starts.
    return nullptr;
}

// The index has to be below command.count, which means 0 for a single field.
CommandPayload EncodeFromImage(const ParameterCommand& command, const ParameterImage& image,
                               std::size_t index) {
    CommandPayload out;
    switch (command.shape) {
        case S::Indexed:
        case S::MixPair:
            Put(out, static_cast<uint8_t>(index));
            break;
        case S::Delay:
            Put(out, kDelays.at(index).channelCode);
            Put(out, kDelays.at(index).side);
            break;
        default:
            break;
    }
    // An outside command has size 0, so nothing is added and its payload stays empty.
    PutImage(out, image, CarriedOffset(command, index), command.size);
    return out;
}

CommandPayload EncodeOutside(const ParameterCommand&, int value) {
    CommandPayload out;
    // The cast keeps the low byte, so -5 goes out as 251.
    Put(out, static_cast<uint8_t>(value));
    return out;
}

std::optional<ImageWrite> DecodeImageWrite(const ParameterCommand& command,
                                           std::span<const uint8_t> payload) {
    const std::size_t prefix = PrefixSize(command.shape);
    // The length has to be settled before ReceivedIndex reads the prefix. A filter payload, for
    // example, must have 1 + 6 = 7 bytes.
    if (command.shape == S::Outside || payload.size() != prefix + command.size) {
        return std::nullopt;
    }
    const auto index = ReceivedIndex(command, payload);
    if (!index || *index >= command.count) return std::nullopt;
    // The bytes are a view into the payload, whose buffer has to outlive the result. Filter index
    // 3 gives offset 530 + 6 x 3 = 548.
    return ImageWrite{CarriedOffset(command, *index), payload.subspan(prefix)};
}

std::optional<uint8_t> DecodeOutside(const ParameterCommand& command,
                                     std::span<const uint8_t> payload) {
    if (command.shape != S::Outside || payload.size() != 1) return std::nullopt;
    // The byte is returned unsigned; for the signed L-R controls the caller has to read 251 as -5.
    return payload[0];
}

}  // namespace kdsp
