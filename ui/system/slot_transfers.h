// What the System panel's batches need from the device: the connection, one slot read that
// waits for its outcome, and one preset file written into a slot. The editor answers through
// its device link; tests can answer without one.
#pragma once

#include <QString>
#include <cstdint>

namespace kdsp {

enum class SlotWriteOutcome {
    Written,
    FileRejected,  // the file could not be read or is no preset; the slot was left alone
    WriteFailed,   // the device did not take the image
    DeviceLost,
};

class SlotTransfers {
  public:
    virtual ~SlotTransfers() = default;
    virtual bool connected() const = 0;
    // Reads a slot into the live image and waits for the end of the read, within a time
    // limit, keeping the event loop running. True when the live image now holds the slot's
    // complete, valid image; a failure has already been shown to the user.
    virtual bool readSlot(uint8_t slot) = 0;
    // Loads a preset file into the live image and writes it into a slot, waiting for the
    // device. A file that cannot be read or is rejected is reported to the user and nothing
    // is written.
    virtual SlotWriteOutcome writeFileToSlot(const QString& file, uint8_t slot) = 0;
};

}  // namespace kdsp
