#pragma once
// Linux hot-plug notifications: a udev monitor on the hidraw subsystem. It listens to the
// events udevd re-broadcasts after its rules have run, so a node announced here already has
// the permissions our rule gives it.

#include <memory>

#include "device/hidapi_hotplug.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace kdsp {

class UdevHotplugSource final : public HotplugSource {
  public:
    // nullptr when udevd is not running (containers, minimal systems): its monitor would
    // open but never hear anything.
    static std::unique_ptr<UdevHotplugSource> create();
    ~UdevHotplugSource() override;

  private:
    UdevHotplugSource(udev* context, udev_monitor* monitor);
    void drainEvents();

    udev* udev_;
    udev_monitor* monitor_;
    QSocketNotifier* notifier_;
};

}  // namespace kdsp
