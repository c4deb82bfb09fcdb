/*
 * Lists and opens HID devices through hidapi and reports when the set of devices changes. Opening
 * checks the path, gets a hidapi handle, reads the report layout and hands all of it to a
 * HidapiDevice; a failure leaves its text in openError_. Change signals come from one hotplug
 * source chosen in the constructor, and when that source polls, it lists devices through this same
 * class.
 */
#include "device/hidapi_bus.h"

#include <hidapi/hidapi.h>

#include <QString>

#include "device/hid_report_descriptor.h"
#include "device/hidapi_device.h"
#include "device/hidapi_platform.h"

namespace kdsp {
namespace {

std::string Utf8(const wchar_t* text) {
    if (text == nullptr) return {};
    return QString::fromWCharArray(text).toStdString();
}

// Falls back when the descriptor is unavailable as well as when it does not parse. The fallback
// leaves usesReportIds false, so the device then passes input reports on with no leading byte
// removed.
HidReportLengths ReportLayout(const std::string& path) {
    if (auto descriptor = hid_platform::ReadReportDescriptor(path)) {
        if (auto lengths = ParseReportDescriptor(*descriptor)) return *lengths;
    }
    HidReportLengths fallback;
    fallback.output = HidapiBus::kFallbackOutputReportLength;
    return fallback;
}

}  // namespace

HidapiBus::HidapiBus(QObject* parent) : HidBus(parent) {
    hid_init();  // never undone: other buses in the process may still use hidapi
    hotplug_ = hid_platform::CreateSystemHotplugSource();
    if (!hotplug_) {
        auto polling =
            std::make_unique<PollingHotplugSource>([this] { return devicePaths(); }, kPollInterval);
        // Taken before the move empties the unique_ptr. hotplug_ owns the object; a non-null
        // polling_ also marks polling mode for open() and hasSystemHotplug().
        polling_ = polling.get();
        hotplug_ = std::move(polling);
    }
    connect(hotplug_.get(), &HotplugSource::changed, this, &HidBus::deviceChange);
}

HidapiBus::~HidapiBus() = default;

std::vector<HidDeviceInfo> HidapiBus::enumerate() {
    std::vector<HidDeviceInfo> devices;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        // Without a path a device can be neither opened nor compared between polls.
        if (d->path == nullptr) continue;
        devices.push_back({d->path, d->vendor_id, d->product_id, Utf8(d->product_string),
                           Utf8(d->serial_number)});
    }
    // The entries hold their own copies of the strings, so the list can go.
    hid_free_enumeration(list);
    return devices;
}

std::vector<std::string> HidapiBus::devicePaths() {
    std::vector<std::string> paths;
    for (auto& device : enumerate()) paths.push_back(std::move(device.path));
    return paths;
}

std::unique_ptr<HidDevice> HidapiBus::open(const HidDeviceInfo& info) {
    // Keeps an earlier failure's text from outliving a later successful open.
    openError_.clear();
    if (!hid_platform::IsDevicePath(info.path)) {
        openError_ = DescribeOpenFailure(info.path, "not a HID device path", {});
        return nullptr;
    }
    hid_device* handle = hid_open_path(info.path.c_str());
    if (handle == nullptr) {
        // There is no handle to ask, so hid_error gets nullptr, which selects the error of the
        // last failed open.
        openError_ = DescribeOpenFailure(info.path, Utf8(hid_error(nullptr)),
                                         hid_platform::ProbeOpenFailure(info.path));
        return nullptr;
    }
    const HidReportLengths layout = ReportLayout(info.path);
    auto device = std::make_unique<HidapiDevice>(WrapHidapiHandle(handle), layout.output,
                                                 layout.usesReportIds);
    if (polling_ != nullptr) {
        // Polling cannot see a processor unplugged and replugged within one interval; the
        // old handle's reads fail then. Reported with the next poll, so a device whose
        // reads keep failing is re-opened at most once per interval.
        connect(device.get(), &HidapiDevice::readFailed, polling_,
                &PollingHotplugSource::markStale);
    }
    return device;
}

}  // namespace kdsp
