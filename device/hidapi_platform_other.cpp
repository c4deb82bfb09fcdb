// Systems without hidraw and udev: hidapi's own paths, no report descriptor (the backend
// then assumes the processor's 64-byte reports) and polling for hot-plug.
#if !defined(__linux__)

#include "device/hidapi_platform.h"

namespace kdsp::hid_platform {

bool IsDevicePath(const std::string& path) {
    return !path.empty();
}

std::optional<std::vector<uint8_t>> ReadReportDescriptor(const std::string&) {
    return std::nullopt;
}

OpenProbe ProbeOpenFailure(const std::string&) {
    return {};
}

std::unique_ptr<HotplugSource> CreateSystemHotplugSource() {
    return nullptr;
}

}  // namespace kdsp::hid_platform

#endif  // !__linux__
