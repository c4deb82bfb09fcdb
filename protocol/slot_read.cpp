/*
 * Collects the blocks of one slot read into an image and settles how the read ended. Open starts
 * it, OnRecord takes blocks until the end record, and OnTime, Sent, OnDeviceLost or Abandon can
 * end it early. Every ending goes through Close, and the open_ checks make the first one stand.
 */
#include "protocol/slot_read.h"

#include <algorithm>

#include "protocol/command_codes.h"

namespace kdsp {

OutRecord SlotReadMachine::Open(uint8_t slot, uint8_t mode, TransferClock::time_point now,
                                TransferClock::duration silence) {
    open_ = true;
    outcome_.reset();
    silence_ = silence;
    deadline_ = now + silence;
    // The image buffer keeps its old bytes; clearing these marks is what stops them from counting
    // for the new read.
    received_.reset();
    valid_ = false;
    OutRecord request{code::kReadSlot, {slot, mode}, 2};
    return request;
}

void SlotReadMachine::Sent(SendStatus status) {
    if (!open_) return;
    switch (status) {
        case SendStatus::Written:
            break;
        case SendStatus::TooLarge:
            Close(TransferStatus::TooLarge);
            break;
        case SendStatus::NoDevice:
        case SendStatus::Failed:
            Close(TransferStatus::WriteFailed);
            break;
    }
}

bool SlotReadMachine::OnRecord(uint8_t code, std::span<const uint8_t> payload,
                               TransferClock::time_point now) {
    // Records outside an open read (late blocks of a read that timed out) change nothing.
    if (!open_) return false;
    if (code == code::kReadEnd) {
        if (payload.empty() || payload[0] != code::kBlockMarker) {
            Close(TransferStatus::BadEnd);
        } else {
            // An empty or damaged slot is no image to load.
            Close(valid_ ? TransferStatus::Ok : TransferStatus::ChecksumError);
        }
        return true;
    }
    if (code != code::kReadBlock || payload.size() < 2 || payload[0] != code::kBlockMarker) {
        return false;
    }
    // Block 29 starts at 29 * 24 = 696, so 4 bytes just fill the 700-byte image and a fifth is
    // refused.
    const std::size_t at = BlockOffset(payload[1]);
    const std::span<const uint8_t> bytes = payload.subspan(2);
    if (at + bytes.size() > kImageSize) return false;
    std::copy(bytes.begin(), bytes.end(), buffer_.bytes.begin() + static_cast<long>(at));
    // Marked per byte, so a repeated block overwrites its bytes without being counted twice.
    for (std::size_t i = 0; i < bytes.size(); ++i) received_.set(at + i);
    // Judged only on what this read received: every byte, and the checksum over them.
    valid_ = received_.all() && ChecksumValid(buffer_);
    // Only an accepted block extends the deadline; ignored records do not keep the read alive.
    deadline_ = now + silence_;
    return true;
}

void SlotReadMachine::OnTime(TransferClock::time_point now) {
    if (open_ && now >= deadline_) Close(TransferStatus::Timeout);
}

void SlotReadMachine::OnDeviceLost() {
    if (open_) Close(TransferStatus::DeviceLost);
}

void SlotReadMachine::Abandon(TransferStatus status) {
    if (open_) Close(status);
}

void SlotReadMachine::Close(TransferStatus status) {
    open_ = false;
    outcome_ = status;
}

}  // namespace kdsp
