#pragma once
// Reading a HID report descriptor for the report lengths the platform's HID capabilities
// give: the longest report of each kind in bytes, with the report-id byte included whether
// or not the device numbers its reports (a device with 64-byte reports gives 65).

#include <cstdint>
#include <optional>
#include <span>

namespace kdsp {

struct HidReportLengths {
    int input = 0;  // 0 when the device has no report of that kind
    int output = 0;
    int feature = 0;
    // The descriptor declares report ids: every report on the wire starts with its id.
    bool usesReportIds = false;
};

// nullopt for a descriptor that cannot be walked (an item cut off, a Pop without a Push,
// sizes no device could have).
std::optional<HidReportLengths> ParseReportDescriptor(std::span<const uint8_t> descriptor);

}  // namespace kdsp
