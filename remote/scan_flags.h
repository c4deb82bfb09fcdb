// The remote service's own changed flags, one per control of the scheduler's scan order,
// plugged in beside the pages' flags. A remote edit writes the live image and raises the flag
// of the control that carries the field, so the value reaches the device the way an edit
// on a page does: on the next tick, coalesced with any later edit of the same field.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "core/parameter_catalog.h"

namespace kdsp {
class TransmitScheduler;
}

namespace kdsp::remote {

class ScanFlags {
  public:
    explicit ScanFlags(TransmitScheduler& scheduler);
    ~ScanFlags();
    ScanFlags(const ScanFlags&) = delete;
    ScanFlags& operator=(const ScanFlags&) = delete;

    // The scan control whose command carries the field; nothing for the fields that only
    // slot transfers carry (checksums, reserved bytes, the mix bytes no page shows).
    static std::optional<std::size_t> ControlOf(const catalog::Field& field);
    static bool Writable(const catalog::Field& field) { return ControlOf(field).has_value(); }

    // Raises the control's flag and wakes the scheduler.
    void raise(std::size_t control);

  private:
    TransmitScheduler& scheduler_;
    std::unique_ptr<bool[]> flags_;
};

}  // namespace kdsp::remote
