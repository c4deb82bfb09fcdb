// The scan order of the transmit scheduler, as one table: each row names the controls it
// covers, whether they are tested one by one (the first raised one wins) or as one group
// (one command for any of them), and the parameter command that sends them. The payload is
// built by the command table of the catalog, from the live image at the time of sending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/device_port.h"
#include "app/transmit_scheduler.h"

namespace kdsp {

enum class ScanShape : uint8_t {
    Each,   // controls first..first+count-1 in order; the first raised one is sent
    Group,  // all flags of all its controls are read and cleared; one command if any was raised
};

// How a control's index becomes the index its command goes out under.
enum class CommandIndex : uint8_t {
    Control,    // the same number: band, compressor and filter indices; 0 for single fields
    MixColumn,  // a main-page mix column (fader or source button) -> its mix pair
    DelayKnob,  // a main-page delay knob -> its delay in output order
};

struct ScanRow {
    uint8_t step;  // 1..19, the page group the row belongs to
    ScanItem item;
    uint8_t first;
    uint8_t count;
    ScanShape shape;
    uint8_t code;
    CommandIndex index;
    bool endsTick;  // false for the output mutes: the scan goes on after them
};

std::span<const ScanRow> ScanOrder();

// Position of a control in the table's control list (rows in order, each row's indices in
// order); nullopt when the item has no such index.
std::optional<std::size_t> ScanControlOf(ScanItem item, std::size_t index);
std::size_t ScanControlCount();
// First control of each row, same order as ScanOrder().
std::size_t ScanRowStart(std::size_t row);

// The command of one control, as the scheduler would send it now; an empty payload when it
// cannot be built (a control value whose page plugged no reader).
DeviceCommand BuildScanCommand(const ScanRow& row, const ScanSource& source, std::size_t index);

}  // namespace kdsp
