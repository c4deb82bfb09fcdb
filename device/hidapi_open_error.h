#pragma once
// The text a user gets when a processor is present but cannot be opened. On Linux that is
// nearly always the permissions of its hidraw node, which our udev rule fixes.

#include <string>
#include <string_view>

namespace kdsp {

inline constexpr std::string_view kUdevRuleFileName = "70-kdsp-editor.rules";

// What the platform could find out about a failed open.
struct OpenProbe {
    bool permissionDenied = false;
    std::string nodeGroup;      // group owning the device node, empty when unknown
    bool groupMayOpen = false;  // that group has read and write access to the node
};

// One line naming the device path, what went wrong and how to fix it.
std::string DescribeOpenFailure(std::string_view path, std::string_view platformError,
                                const OpenProbe& probe);

}  // namespace kdsp
