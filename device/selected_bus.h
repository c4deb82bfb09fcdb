#pragma once
// One device of another bus, chosen by its path: how a command picks one processor among
// several (--device /dev/hidraw3). Everything else passes through, arrivals and removals
// included, so the link above works as it does with the whole bus.

#include <memory>
#include <string>

#include "device/hid_bus.h"

namespace kdsp {

class SelectedDeviceBus final : public HidBus {
  public:
    // A path that names a link to a device (a udev symlink) selects the device it leads to.
    SelectedDeviceBus(std::unique_ptr<HidBus> bus, const std::string& path);

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;
    std::string openError() const override { return bus_->openError(); }

  private:
    std::unique_ptr<HidBus> bus_;
    std::string path_;
};

}  // namespace kdsp
