#pragma once
// What the slot transfers and the greeting share: the outcome of a transfer, how a record
// went out, one record to send, and the clock the machines are driven by.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/image_blocks.h"

namespace kdsp {

enum class TransferStatus {
    Ok,
    NotConnected,   // no device, or the main window is not shown yet
    Busy,           // another transfer is waiting for the device
    BadSlot,        // slot 9 or an unknown slot for a write, an unknown slot for a read
    TooLarge,       // the device's output reports cannot carry a block
    WriteFailed,    // the HID layer refused a report
    DeviceLost,     // the device list changed during the transfer
    Timeout,        // no acknowledgement, or no block, within the time limit
    ChecksumError,  // the read image is incomplete or its checksum is wrong
    BadEnd,         // the end record of a read did not carry the block marker
};

// How the transport got on with one record.
enum class SendStatus {
    Written,
    NoDevice,  // there was no device to write to
    TooLarge,  // the device's output reports cannot carry the record
    Failed,    // the HID layer refused the report
};

using TransferClock = std::chrono::steady_clock;

// One record to send: a code and up to a block's payload (marker, number, bytes).
struct OutRecord {
    uint8_t code = 0;
    std::array<uint8_t, 2 + kBlockSize> bytes{};
    std::size_t size = 0;
    std::span<const uint8_t> payload() const { return std::span(bytes).first(size); }
};

}  // namespace kdsp
