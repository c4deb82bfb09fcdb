#if defined(__linux__)

#include "device/udev_hotplug.h"

#include <libudev.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <string_view>

#include "device/hidapi_platform.h"

namespace kdsp {
namespace {

constexpr const char* kEventSource = "udev";  // after the rules, not the raw kernel events
constexpr const char* kSubsystem = "hidraw";
// udevd's control socket: present exactly while udevd runs.
constexpr const char* kUdevdControl = "/run/udev/control";

bool IsArrivalOrRemoval(const char* action) {
    if (action == nullptr) return false;
    const std::string_view a{action};
    return a == "add" || a == "remove";
}

}  // namespace

std::unique_ptr<UdevHotplugSource> UdevHotplugSource::create() {
    if (access(kUdevdControl, F_OK) != 0) return nullptr;
    udev* context = udev_new();
    if (context == nullptr) return nullptr;
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, kEventSource);
    if (monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, kSubsystem, nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor != nullptr) udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<UdevHotplugSource>(new UdevHotplugSource(context, monitor));
}

UdevHotplugSource::UdevHotplugSource(udev* context, udev_monitor* monitor)
    : udev_(context),
      monitor_(monitor),
      notifier_(new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &UdevHotplugSource::drainEvents);
}

UdevHotplugSource::~UdevHotplugSource() {
    delete notifier_;  // before the socket it watches goes away
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

void UdevHotplugSource::drainEvents() {
    // The monitor socket does not block; take every queued event and report them as one
    // change, so a device bringing several hidraw nodes is enumerated once.
    bool any = false;
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        any = any || IsArrivalOrRemoval(udev_device_get_action(device));
        udev_device_unref(device);
    }
    if (any) emit changed();
}

std::unique_ptr<HotplugSource> hid_platform::CreateSystemHotplugSource() {
    return UdevHotplugSource::create();
}

}  // namespace kdsp

#endif  // __linux__
