/*
 * Words what the device link reports for the user. A notice is mapped to a fixed text, except
 * CannotOpenDevice, whose text is built around the HID layer's reason. LinkStateDetails joins a
 * state's short line with advice, which for an inaccessible processor is the text the caller
 * passes in.
 */
#include "app/link_messages.h"

#include "device/hidapi_open_error.h"

namespace kdsp {

namespace msg {
std::string CannotOpenDevice(std::string_view reason) {
    std::string text = "The audio processor (USB 0483:0185) is connected, but it cannot be opened";
    if (!reason.empty()) text.append(": ").append(reason);
    // The hidapi backend's reason already names the node and the fix; don't say it twice.
    if (reason.find("udevadm") != std::string_view::npos) return text;
    // The text starts with a fixed sentence, so back() is valid even for an empty reason. A reason
    // "Busy." keeps its one full stop, while "Busy" gets one before the advice follows.
    if (text.back() != '.') text.push_back('.');
    text.append(" Give your user access to the device: install the udev rule ")
        .append(kUdevRuleFileName)
        .append(
            " that comes with KDSP Editor (into /etc/udev/rules.d), run \"sudo udevadm control "
            "--reload\", then unplug and replug the processor; or check the permissions of its "
            "/dev/hidraw device.");
    return text;
}

std::string LinkStateDetails(LinkState state, std::string_view accessProblem) {
    std::string text{LinkStateLine(state)};
    if (state == LinkState::Connected) return text;
    // An inaccessible processor without a text of its own gets the general advice to connect it,
    // so the blank line is never left with nothing after it.
    const std::string_view fix = state == LinkState::NotAccessible && !accessProblem.empty()
                                     ? accessProblem
                                     : kConnectProcessor;
    return text.append("\n\n").append(fix);
}
}  // namespace msg

std::string LinkMessage(LinkNotice notice, std::string_view detail) {
    switch (notice) {
        case LinkNotice::NoConnectingDevice:
            return std::string(msg::kNoConnectingDevice);
        case LinkNotice::SizeTooLarge:
            return std::string(msg::kSizeTooLarge);
        case LinkNotice::VersionNoMatch:
            return std::string(msg::kVersionNoMatch);
        case LinkNotice::EmptyOrChecksumError:
            return std::string(msg::kEmptyOrChecksumError);
        case LinkNotice::DeviceNotResponding:
            return std::string(msg::kDeviceNotResponding);
        case LinkNotice::ReadTimeout:
            return std::string(msg::kReadTimeout);
        case LinkNotice::DeviceLost:
            return std::string(msg::kDeviceLost);
        case LinkNotice::WriteFailed:
            return std::string(msg::kWriteFailed);
        case LinkNotice::TransferBusy:
            return std::string(msg::kTransferBusy);
        case LinkNotice::BadSlot:
            return std::string(msg::kBadSlot);
        case LinkNotice::CannotOpenDevice:
            return msg::CannotOpenDevice(detail);
    }
    // Reached only by a value with no case above, which gets an empty text.
    return {};
}

// No detail is passed on, so a CannotOpenDevice notice in a result is worded without a reason.
std::string LinkMessage(const TransferResult& result) {
    return result.notice ? LinkMessage(*result.notice) : std::string();
}

}  // namespace kdsp
