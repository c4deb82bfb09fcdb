#pragma once
// The computer's real HID devices, through hidapi. Arrivals and removals come from the
// system's notifications where it has them and from polling the device list elsewhere.

#include <chrono>
#include <memory>
#include <string>

#include "device/hid_bus.h"
#include "device/hidapi_hotplug.h"

namespace kdsp {

class HidapiBus final : public HidBus {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};
    // Used when the platform cannot give the report descriptor: the processor's 64-byte
    // output reports plus the report-id byte.
    static constexpr int kFallbackOutputReportLength = 65;

    explicit HidapiBus(QObject* parent = nullptr);
    ~HidapiBus() override;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;
    std::string openError() const override { return openError_; }

    // True when arrivals and removals come from the system rather than from polling.
    bool hasSystemHotplug() const { return polling_ == nullptr; }

  private:
    std::vector<std::string> devicePaths();

    std::unique_ptr<HotplugSource> hotplug_;
    PollingHotplugSource* polling_ = nullptr;  // hotplug_ when there is no system source
    std::string openError_;
};

}  // namespace kdsp
