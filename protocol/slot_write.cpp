/*
 * Writes an image to a device slot as a state machine that neither touches the device nor reads a
 * clock: the caller repeats Next, the write and Sent, and passes in the time. Next changes
 * nothing, and block_ moves on only when Sent reports Written, so a failed record never counts as
 * sent. Each block opens a wait that OnAck closes; every ending goes through End, which clears
 * running_ and fixes outcome_ until the next Start.
 */
#include "protocol/slot_write.h"

#include <algorithm>

#include "protocol/command_codes.h"

namespace kdsp {

void SlotWriteMachine::Start(const ParameterImage& stamped, uint8_t slot,
                             TransferClock::duration ackLimit) {
    image_ = stamped;
    slot_ = slot;
    ackLimit_ = ackLimit;
    block_ = 0;
    pendingAcks_ = 0;
    running_ = true;
    waiting_ = false;
    outcome_.reset();
}

std::optional<OutRecord> SlotWriteMachine::Next(const MaxVolumes& volumes) const {
    if (!running_ || waiting_) return std::nullopt;
    OutRecord record;
    if (block_ == kBlockCount) {
        record.code = code::kStoreSlot;
        record.bytes = {slot_, volumes.MusicMaxVol, volumes.MicMaxVol};
        record.size = 3;
        return record;
    }
    const std::size_t length = BlockLength(block_);
    record.code = code::kWriteBlock;
    record.bytes[0] = code::kBlockMarker;
    record.bytes[1] = static_cast<uint8_t>(block_);
    std::copy_n(image_.bytes.begin() + static_cast<long>(BlockOffset(block_)), length,
                record.bytes.begin() + 2);
    record.size = 2 + length;
    return record;
}

void SlotWriteMachine::Sent(SendStatus status, TransferClock::time_point now) {
    if (!running_ || waiting_) return;
    switch (status) {
        case SendStatus::Written:
            break;
        case SendStatus::TooLarge:
            return End(TransferStatus::TooLarge);
        case SendStatus::NoDevice:
            return End(TransferStatus::DeviceLost);
        case SendStatus::Failed:
            return End(TransferStatus::WriteFailed);
    }
    if (block_ == kBlockCount) return End(TransferStatus::Ok);
    ++block_;
    waiting_ = true;
    deadline_ = now + ackLimit_;
    if (pendingAcks_ == 0) waiting_ = false;  // acknowledged before it was counted
}

void SlotWriteMachine::OnAck() {
    if (pendingAcks_ > 0) --pendingAcks_;
    // Acknowledgements carry no number here, so they are only counted: with two records
    // outstanding the first leaves 1 and the wait goes on, the second releases the next block.
    if (running_ && waiting_ && pendingAcks_ == 0) waiting_ = false;
}

void SlotWriteMachine::OnTime(TransferClock::time_point now) {
    if (waiting() && now >= deadline_) End(TransferStatus::Timeout);
}

void SlotWriteMachine::OnDeviceLost() {
    if (running_) End(TransferStatus::DeviceLost);
}

void SlotWriteMachine::End(TransferStatus status) {
    running_ = false;
    waiting_ = false;
    outcome_ = status;
}

}  // namespace kdsp
