#pragma once
// What the hidapi backend needs from the operating system beyond hidapi itself. Linux
// implements these with sysfs, the device node and udev; other systems get the fallbacks
// in hidapi_platform_other.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/hidapi_hotplug.h"
#include "device/hidapi_open_error.h"

namespace kdsp::hid_platform {

// True for paths the platform's hidapi backend opens safely; hidapi 0.13 on hidraw crashes
// when handed a path that opens but is no hidraw node.
bool IsDevicePath(const std::string& path);

// The raw report descriptor of the device at a hidapi path; nullopt where it cannot be had.
std::optional<std::vector<uint8_t>> ReadReportDescriptor(const std::string& path);

// Called after an open failed, to tell the user why.
OpenProbe ProbeOpenFailure(const std::string& path);

// The system's hot-plug notifications, or nullptr when the system gives none (the caller
// then polls).
std::unique_ptr<HotplugSource> CreateSystemHotplugSource();

}  // namespace kdsp::hid_platform
