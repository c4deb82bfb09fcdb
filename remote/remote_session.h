// A live image with a device link and a transmit scheduler of its own, for the remote
// service without the editor (`kdsp serve`, the tests, the benchmarks): the same parts the
// editor's context wires together, minus the windows. The device is looked for at start and
// on every device change; a device that arrives is greeted and its current settings read.
#pragma once

#include <QObject>
#include <memory>

#include "app/link_port.h"
#include "app/transmit_scheduler.h"
#include "core/parameter_image.h"
#include "remote/remote_host.h"

namespace kdsp {
class HidBus;
class Prompter;
class ProtocolTrace;
}  // namespace kdsp

namespace kdsp::remote {

class RemoteSession {
  public:
    // The prompter hears the link's messages and should answer No to the scheduler's
    // synchronisation question (the session reads a processor that arrives by itself); it
    // must outlive the session.
    RemoteSession(std::unique_ptr<HidBus> bus, Prompter& prompter, ProtocolTrace* trace = nullptr);
    ~RemoteSession();
    RemoteSession(const RemoteSession&) = delete;
    RemoteSession& operator=(const RemoteSession&) = delete;

    // Looks for the processor and starts the scheduler's timer.
    void start();

    ParameterImage& image() { return image_; }
    MaxVolumes& maxVolumes() { return maxVolumes_; }
    LinkPort& port() { return *port_; }
    DeviceLink& link() { return port_->link(); }
    HidBus& bus() { return port_->bus(); }
    TransmitScheduler& scheduler() { return *scheduler_; }
    RemoteHost host();

  private:
    ParameterImage image_;
    MaxVolumes maxVolumes_;
    std::unique_ptr<LinkPort> port_;
    std::unique_ptr<TransmitScheduler> scheduler_;
    bool syncDue_ = false;  // a processor arrived and its settings are not read yet
};

}  // namespace kdsp::remote
