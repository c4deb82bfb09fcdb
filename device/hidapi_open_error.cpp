/*
 * Builds the message for a processor that cannot be opened: a fixed opening with the path, then
 * either the permission advice or the platform's own error text.
 */
#include "device/hidapi_open_error.h"

namespace kdsp {
namespace {

constexpr std::string_view kFoundPrefix = "Found the processor at ";
constexpr std::string_view kCannotOpen = " but cannot open it: ";
constexpr std::string_view kPermissionFix =
    "permission denied. Install the udev rule 70-kdsp-editor.rules (into /etc/udev/rules.d or "
    "/usr/lib/udev/rules.d), reload the rules with \"sudo udevadm control --reload\", then "
    "unplug and replug the processor.";
constexpr std::string_view kUnknownError = "unknown error.";
// Root's group is never the answer: joining it would give away far more than one device.
constexpr std::string_view kRootGroup = "root";

}  // namespace

std::string DescribeOpenFailure(std::string_view path, std::string_view platformError,
                                const OpenProbe& probe) {
    std::string text{kFoundPrefix};
    text.append(path).append(kCannotOpen);
    // A denied permission takes precedence, and platformError is then left out.
    if (probe.permissionDenied) {
        text.append(kPermissionFix);
        // The group is suggested only when joining it would help: it is known, has read and write
        // access, and is not root.
        if (probe.groupMayOpen && !probe.nodeGroup.empty() && probe.nodeGroup != kRootGroup) {
            text.append(" Or add your user to the group \"")
                .append(probe.nodeGroup)
                .append("\" (sudo usermod -aG ")
                .append(probe.nodeGroup)
                .append(" $USER) and log in again.");
        }
        return text;
    }
    if (platformError.empty()) return text.append(kUnknownError);
    text.append(platformError);
    // Ends the sentence without doubling the full stop: "not a HID device path" gains one, while a
    // text already ending in one stays as it is.
    if (text.back() != '.') text.push_back('.');
    return text;
}

}  // namespace kdsp
