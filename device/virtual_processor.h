#pragma once
// The device's side of the protocol, as a plain object without threads: one output report
// in, the input reports that answer it out. It acknowledges every record with reply 240,
// answers the greeting with its version and maximum volumes, reads a slot as thirty blocks
// and an end record, stores written images, applies the parameter commands to its current
// settings and never lets the factory preset be written. VirtualBus puts it behind the HID
// seam on a thread of its own.

#include <cstdint>
#include <span>
#include <vector>

#include "device/sim_faults.h"
#include "device/virtual_state.h"

namespace kdsp {

// Input reports of the processor are 64 bytes: the text length, then the record text.
inline constexpr std::size_t kInputReportSize = 64;

class VirtualProcessor {
  public:
    struct Reply {
        std::vector<uint8_t> report;  // as the HID layer delivers it: length byte first
        int extraDelayMs = 0;         // a late acknowledgement
    };

    explicit VirtualProcessor(SimFaults faults = {}, VirtualState state = VirtualState::Fresh());

    // Report as the editor writes it: report id first. Every record in it is handled.
    std::vector<Reply> HandleOutputReport(std::span<const uint8_t> report);

    const VirtualState& state() const { return state_; }
    // What another program sharing the state file stored meanwhile, merged with ours.
    void SetState(const VirtualState& state) { state_ = state; }
    const SimFaults& faults() const { return faults_; }
    void SetFaults(const SimFaults& faults) { faults_ = faults; }
    // Codes of the records received, in order.
    const std::vector<uint8_t>& receivedCodes() const { return received_; }
    // True once the fault "remove-after" has been reached (only once in a lifetime).
    bool TakeRemovalDue();
    // A slot store happened since the last call (the bus then saves its state file).
    bool TakeStored();

  private:
    void HandleRecord(uint8_t code, std::span<const uint8_t> payload, std::vector<Reply>& out);
    void AnswerRead(std::span<const uint8_t> payload, std::vector<Reply>& out);
    // The fault "flood": unsolicited replies right after the greeting's answers.
    void Flood(std::vector<Reply>& out) const;
    void TakeBlock(std::span<const uint8_t> payload);
    void Store(std::span<const uint8_t> payload);
    void ApplyParameter(uint8_t code, std::span<const uint8_t> payload);
    const ParameterImage* SlotImage(unsigned slot) const;

    SimFaults faults_;
    VirtualState state_;
    ParameterImage writeBuffer_{};
    std::vector<uint8_t> received_;
    bool removalDue_ = false;
    bool removed_ = false;
    bool stored_ = false;
};

// One input report holding one record.
std::vector<uint8_t> MakeInputReport(uint8_t code, std::span<const uint8_t> payload);

}  // namespace kdsp
