// What the remote service works on: the live image and the maximum volumes beside it, the
// device behind its port, and the scheduler that sends edits. The editor hands in its own
// (so the phone and the editor share one live image); `kdsp serve` hands in a session of
// its own (remote_session.h).
#pragma once

#include <functional>

#include "app/device_port.h"
#include "core/parameter_image.h"

namespace kdsp {
class DeviceLink;
class TransmitScheduler;
}  // namespace kdsp

namespace kdsp::remote {

struct RemoteHost {
    ParameterImage& image;
    MaxVolumes& maxVolumes;
    DevicePort& device;
    TransmitScheduler& scheduler;
    // The link behind the port, for the version and the progress of transfers; may be null.
    DeviceLink* link = nullptr;
    // A remote edit changed the live image: the editor reloads its pages (raising no flag).
    std::function<void()> imageEdited;
};

}  // namespace kdsp::remote
