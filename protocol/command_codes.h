#pragma once
// Every record code of the device link, both directions, and the fixed values their payloads
// carry. Codes are the device's own; the comments name the payload each one carries. The
// parameter commands (160 to 182) come with the parameter catalog.

#include <cstdint>

#include "core/parameter_commands.h"

namespace kdsp::code {

// Whole-image transfer and connection, editor to device.
inline constexpr uint8_t kReadSlot = 224;    // slot, mode
inline constexpr uint8_t kWriteBlock = 225;  // 0x85, block number, image bytes
inline constexpr uint8_t kStoreSlot = 226;   // slot, MusicMaxVol, MicMaxVol
inline constexpr uint8_t kGreeting = 229;    // 0

// Replies, device to editor.
inline constexpr uint8_t kMaxVolumesReply = 186;  // MusicMaxVol, MicMaxVol, further bytes unused
inline constexpr uint8_t kReadBlock = 206;        // 0x85, block number, image bytes
inline constexpr uint8_t kReadEnd = 207;          // 0x85
inline constexpr uint8_t kVersionReply = 230;     // device version
inline constexpr uint8_t kAck = 240;              // 1 = acknowledgement

// Payload values.
inline constexpr uint8_t kBlockMarker = 0x85;  // first byte of every block record and of 207
inline constexpr uint8_t kAckValue = 1;
inline constexpr uint8_t kGreetingValue = 0;
inline constexpr uint8_t kFirstUnsupportedVersion = 32;  // versions from here on do not match

}  // namespace kdsp::code

namespace kdsp {

// Slot numbers of the device.
inline constexpr uint8_t kSlotStartUp = 0;
inline constexpr uint8_t kSlotKaraoke = 7;
inline constexpr uint8_t kSlotDisco = 8;
inline constexpr uint8_t kSlotFactory = 9;    // read only
inline constexpr uint8_t kSlotCount = 10;     // slots 0..9
inline constexpr uint8_t kSlotCurrent = 240;  // the device's current settings

// Mode byte of a read request.
inline constexpr uint8_t kReadModeUser = 3;  // a slot picked by the user
inline constexpr uint8_t kReadModeSync = 0;  // the synchronisation at connection

// USB identity of the processor.
inline constexpr uint16_t kProcessorVendorId = 0x0483;
inline constexpr uint16_t kProcessorProductId = 0x0185;

constexpr bool IsReadableSlot(unsigned slot) {
    return slot < kSlotCount || slot == kSlotCurrent;
}
constexpr bool IsWritableSlot(unsigned slot) {
    return (slot < kSlotCount && slot != kSlotFactory) || slot == kSlotCurrent;
}

}  // namespace kdsp
