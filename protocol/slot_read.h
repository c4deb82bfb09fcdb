#pragma once
// A slot read as the device runs it: the request (224: slot, mode), then blocks (206: 0x85,
// block number, bytes) in any order, then the end record (207: 0x85). The read stays open
// while blocks keep coming; a silence longer than the limit ends it. Only a read that got
// every byte of the image, with a valid checksum, and a proper end record succeeds; its image
// then replaces the live one, and every other ending leaves the live image alone.
//
// Bytes in, records out and time: the transport sends the request, hands over every record
// that arrives and the time, and reads the outcome.

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "core/parameter_image.h"
#include "protocol/transfer.h"

namespace kdsp {

class SlotReadMachine {
  public:
    // Opens a read; the request record to send. Anything received for an earlier read is
    // forgotten.
    OutRecord Open(uint8_t slot, uint8_t mode, TransferClock::time_point now,
                   TransferClock::duration silence);
    // How the request went out; a request that did not ends the read.
    void Sent(SendStatus status);
    // A record from the device; true when it changed the read (a block taken or the end).
    bool OnRecord(uint8_t code, std::span<const uint8_t> payload, TransferClock::time_point now);
    // Ends the read with a time-out once the silence has lasted its limit.
    void OnTime(TransferClock::time_point now);
    void OnDeviceLost();
    // Ends an open read with the given status (the program is quitting, say).
    void Abandon(TransferStatus status);

    bool open() const { return open_; }
    // When the silence limit runs out, for the transport's timer.
    TransferClock::time_point deadline() const { return deadline_; }
    // The outcome of the last read once it ended; nullopt while open or before the first.
    std::optional<TransferStatus> outcome() const { return outcome_; }
    // The image received; complete and valid when the outcome is Ok.
    const ParameterImage& image() const { return buffer_; }
    // Every byte has arrived and the checksum over them holds.
    bool valid() const { return valid_; }

  private:
    void Close(TransferStatus status);

    bool open_ = false;
    std::optional<TransferStatus> outcome_;
    TransferClock::time_point deadline_{};
    TransferClock::duration silence_{};
    ParameterImage buffer_{};
    std::bitset<kImageSize> received_;
    bool valid_ = false;
};

}  // namespace kdsp
