#pragma once
// A slot write as the device takes it: the stamped image in blocks (225: 0x85, block number,
// bytes), each one waiting for the device's acknowledgement (240: 1) before the next goes
// out, then the store command (226: slot, MusicMaxVol, MicMaxVol), which is not waited for.
// A write that stops part-way never sends 226, so the device keeps the slot it had.
//
// Records out, acknowledgements in and time: the transport asks for the next record, tells
// how it went out, counts every record it writes and every acknowledgement, and waits while
// waiting() holds.

#include <cstdint>
#include <optional>

#include "core/parameter_image.h"
#include "protocol/transfer.h"

namespace kdsp {

class SlotWriteMachine {
  public:
    // Starts a write of a stamped image; acknowledgements still due from earlier records no
    // longer count.
    void Start(const ParameterImage& stamped, uint8_t slot, TransferClock::duration ackLimit);
    // The record to send now: the next block, then the store command with the maximum
    // volumes as they are when it goes out; nullopt once the write has ended or while it
    // waits for an acknowledgement.
    std::optional<OutRecord> Next(const MaxVolumes& volumes) const;
    // How the record from Next() went out.
    void Sent(SendStatus status, TransferClock::time_point now);
    // Any record the transport wrote while this write ran, and any acknowledgement.
    void OnRecordWritten() { ++pendingAcks_; }
    void OnAck();
    // Ends the wait with a time-out once the acknowledgement is overdue.
    void OnTime(TransferClock::time_point now);
    void OnDeviceLost();

    bool running() const { return running_; }
    bool waiting() const { return running_ && waiting_; }
    TransferClock::time_point deadline() const { return deadline_; }
    // The outcome once the write ended.
    std::optional<TransferStatus> outcome() const { return outcome_; }

  private:
    void End(TransferStatus status);

    ParameterImage image_{};
    uint8_t slot_ = 0;
    TransferClock::duration ackLimit_{};
    std::size_t block_ = 0;  // the next block to send; kBlockCount: the store command
    int pendingAcks_ = 0;
    bool running_ = false;
    bool waiting_ = false;
    TransferClock::time_point deadline_{};
    std::optional<TransferStatus> outcome_;
};

}  // namespace kdsp
