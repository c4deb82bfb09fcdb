#pragma once
// The fixed texts the device link's notices are told with.

#include <string>
#include <string_view>

#include "device/device_link.h"
#include "device/link_notice.h"

namespace kdsp::msg {

inline constexpr std::string_view kNoConnectingDevice = "No connecting device!";
inline constexpr std::string_view kSizeTooLarge = "Size too large";
inline constexpr std::string_view kVersionNoMatch = "Version no match!";
inline constexpr std::string_view kEmptyOrChecksumError = "Empty or checksum error record!";
// An acknowledgement that does not come within the time limit.
inline constexpr std::string_view kDeviceNotResponding = "Device not responding!";
// A slot read whose next block or end record does not come within the time limit.
inline constexpr std::string_view kReadTimeout = "Read timeout!";
// The device went away (or the device list changed) in the middle of a transfer.
inline constexpr std::string_view kDeviceLost = "Device disconnected during transfer!";
// The HID layer refused an output report during a transfer.
inline constexpr std::string_view kWriteFailed = "Write to device failed!";
// A transfer asked for while another one is still waiting for the device.
inline constexpr std::string_view kTransferBusy = "Another transfer is in progress!";
// A slot that cannot be written (the factory preset) or read.
inline constexpr std::string_view kBadSlot = "Invalid slot!";

// A processor is present but the HID layer cannot open it: say so, and how to fix it, rather
// than letting the user believe no device is attached. `reason` is the HID layer's own text.
std::string CannotOpenDevice(std::string_view reason);

// Whether a processor can be used, as the main page tells it in words under the link picture.
using kdsp::LinkState;  // the link tells the state, this file words it

inline constexpr std::string_view kNoProcessorConnected = "No processor connected";
inline constexpr std::string_view kProcessorNotAccessible =
    "Processor found but not accessible \u2014 see README: Device access";
inline constexpr std::string_view kConnectProcessor =
    "Connect the processor with its USB cable and switch it on; the editor finds it by itself.";

// The short line for a state (empty while connected).
constexpr std::string_view LinkStateLine(LinkState state) {
    switch (state) {
        case LinkState::Connected:
            return {};
        case LinkState::NoProcessor:
            return kNoProcessorConnected;
        case LinkState::NotAccessible:
            return kProcessorNotAccessible;
    }
    return {};
}
// The same line with what to do about it; `accessProblem` is the link's text for a processor
// it cannot open (CannotOpenDevice), which names the device node and the fix.
std::string LinkStateDetails(LinkState state, std::string_view accessProblem);

}  // namespace kdsp::msg

namespace kdsp {

// The text of a notice; `detail` as LinkNotices::notify gets it.
std::string LinkMessage(LinkNotice notice, std::string_view detail = {});
// The text told for a transfer's failure; empty for a success or a failure told with none.
std::string LinkMessage(const TransferResult& result);

}  // namespace kdsp
