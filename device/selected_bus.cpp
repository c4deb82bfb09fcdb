#include "device/selected_bus.h"

#include <filesystem>
#include <system_error>

namespace kdsp {
namespace {

// The device file a path leads to; paths that are no files (a virtual device's) stay as
// they are.
std::string Resolved(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    return ec ? path : resolved.string();
}

}  // namespace

SelectedDeviceBus::SelectedDeviceBus(std::unique_ptr<HidBus> bus, const std::string& path)
    : bus_(std::move(bus)), path_(Resolved(path)) {
    connect(bus_.get(), &HidBus::deviceChange, this, &HidBus::deviceChange);
}

std::vector<HidDeviceInfo> SelectedDeviceBus::enumerate() {
    std::vector<HidDeviceInfo> selected;
    for (HidDeviceInfo& info : bus_->enumerate()) {
        if (info.path == path_ || Resolved(info.path) == path_) selected.push_back(std::move(info));
    }
    return selected;
}

std::unique_ptr<HidDevice> SelectedDeviceBus::open(const HidDeviceInfo& info) {
    return bus_->open(info);
}

}  // namespace kdsp
