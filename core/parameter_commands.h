// The parameter commands of the device link (codes 160 to 182): which image field, record or
// outside value each one carries and how its payload is laid out. The scheduler's payloads,
// the virtual processor's decoder and the protocol trace's names all walk this one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/parameter_image.h"

namespace kdsp::code {

// Editor to device; the comments name the payload each one carries.
inline constexpr uint8_t kMaxVolumeMusic = 160;   // 1 byte
inline constexpr uint8_t kMaxVolumeMic = 161;     // 1 byte
inline constexpr uint8_t kMaxVolumeEffect = 162;  // 1 byte
inline constexpr uint8_t kMixPair = 163;          // pair code k, byte A, byte B
inline constexpr uint8_t kDelay = 164;            // channel code, side, uint32 LE
inline constexpr uint8_t kFbExLevel = 165;        // 1 byte
inline constexpr uint8_t kMusicInput = 166;       // 1 byte
inline constexpr uint8_t kMusicMaxVol = 167;      // 1 byte, outside the image
inline constexpr uint8_t kMicMaxVol = 168;        // 1 byte, outside the image
inline constexpr uint8_t kEqBand = 169;           // band index 0..47, EqBand record
inline constexpr uint8_t kCompressor = 170;       // compressor index 0..4, Compressor record
inline constexpr uint8_t kFilter = 171;           // filter index 0..10, Filter record
inline constexpr uint8_t kSubDecay = 172;         // 1 byte
inline constexpr uint8_t kOutputSwitches = 173;   // 1 byte
inline constexpr uint8_t kEchoLevel = 174;        // 1 byte
inline constexpr uint8_t kEchoDelay = 175;        // uint16 LE
inline constexpr uint8_t kEchoRepeat = 176;       // 1 byte
inline constexpr uint8_t kEchoPreDelay = 177;     // uint16 LE
inline constexpr uint8_t kEchoDelayLR = 178;      // int8, Echo page control, not in the image
inline constexpr uint8_t kEchoPreDelayLR = 179;   // int8, Echo page control, not in the image
inline constexpr uint8_t kReverbLevel = 180;      // 1 byte
inline constexpr uint8_t kReverbTime = 181;       // 1 byte
inline constexpr uint8_t kReverbPreDelay = 182;   // uint16 LE

inline constexpr uint8_t kFirstParameter = kMaxVolumeMusic;
inline constexpr uint8_t kLastParameter = kReverbPreDelay;

}  // namespace kdsp::code

namespace kdsp {

enum class CommandShape : uint8_t {
    Field,    // the bytes of one image field as stored
    Indexed,  // an index, then record `index` of a run of records
    MixPair,  // pair code k, then the two mix bytes of pair k
    Delay,    // channel code and side, then the four bytes of the delay they pick
    Outside,  // one byte of a value kept beside the image
};

// Values that commands carry but the image does not hold.
enum class OutsideValue : uint8_t {
    None,
    MusicMaxVol,
    MicMaxVol,
    EchoDelayLR,     // the Echo page's Delay L-R control, -99..99 as its low byte
    EchoPreDelayLR,  // the same for PreDelay L-R
};

// The Echo page's L-R offsets travel as one signed byte and stay within -99..99.
inline constexpr int kPairOffsetMin = -99;
inline constexpr int kPairOffsetMax = 99;
// With PreDelay L-R at 0 the second side's pre-delay lies this far behind the first one.
inline constexpr int kPreDelayPairBias = 5;

struct ParameterCommand {
    uint8_t code;
    std::string_view name;  // as the protocol trace shows it
    CommandShape shape;
    std::size_t base = 0;   // image offset of the field, or of index 0
    std::size_t size = 0;   // image bytes carried per index
    std::size_t count = 1;  // indices the command addresses
    OutsideValue outside = OutsideValue::None;
};

std::span<const ParameterCommand> ParameterCommands();
const ParameterCommand* FindParameterCommand(uint8_t code);

// Mix pair k: group k mod 4 (Main, Center, Sub, Surround), half k div 4, two bytes.
inline constexpr std::size_t kMixPairCount = 8;
constexpr std::size_t MixPairOffset(std::size_t pair) {
    return offset::MixLevels + kMixSourcesPerGroup * (pair % 4) + 2 * (pair / 4);
}
constexpr std::size_t MixPairOf(std::size_t mixOffset) {
    const std::size_t inGroup = (mixOffset - offset::MixLevels) % kMixSourcesPerGroup;
    return MixGroupOf(mixOffset) + 4 * (inGroup / 2);
}

// Image offset of the bytes that index `index` of an image command carries.
std::size_t CarriedOffset(const ParameterCommand& command, std::size_t index);
// The index of the command that carries the image byte at `at`; nothing when it does not.
std::optional<std::size_t> CarriedIndex(const ParameterCommand& command, std::size_t at);
// The command carrying the image byte at `at`; null for the bytes no command sends.
const ParameterCommand* CommandCarrying(std::size_t at);

inline constexpr std::size_t kMaxParameterPayload = 9;
struct CommandPayload {
    std::array<uint8_t, kMaxParameterPayload> bytes{};
    std::size_t size = 0;
    std::span<const uint8_t> span() const { return {bytes.data(), size}; }
};

// The payload of index `index` of an image command, from the image as it stands.
CommandPayload EncodeFromImage(const ParameterCommand& command, const ParameterImage& image,
                               std::size_t index);
// The payload of an outside-value command: the value's low byte (two's complement).
CommandPayload EncodeOutside(const ParameterCommand& command, int value);

// The image bytes a received payload sets; nothing for an outside command or a payload of
// the wrong length or with an index beyond the run.
struct ImageWrite {
    std::size_t offset;
    std::span<const uint8_t> bytes;
};
std::optional<ImageWrite> DecodeImageWrite(const ParameterCommand& command,
                                           std::span<const uint8_t> payload);
// The byte an outside-value command carries; nothing for a payload of the wrong length.
std::optional<uint8_t> DecodeOutside(const ParameterCommand& command,
                                     std::span<const uint8_t> payload);

}  // namespace kdsp
