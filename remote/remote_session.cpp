#include "remote/remote_session.h"

#include <QCoreApplication>

#include "device/device_link.h"
#include "device/hid_bus.h"
#include "protocol/command_codes.h"

namespace kdsp::remote {

RemoteSession::RemoteSession(std::unique_ptr<HidBus> bus, Prompter& prompter,
                             ProtocolTrace* trace) {
    ResetToDefaults(image_);
    port_ = std::make_unique<LinkPort>(std::move(bus), image_, maxVolumes_, prompter);
    scheduler_ = std::make_unique<TransmitScheduler>(*port_, prompter, image_, maxVolumes_);
    DeviceLink& link = port_->link();
    link.SetTrace(trace);
    link.SetTransferGateOpen(true);  // no window to wait for: transfers may start at once
    QObject::connect(&link, &DeviceLink::transmitTimerEnabled, scheduler_.get(),
                     &TransmitScheduler::setRunning);
    QObject::connect(&link, &DeviceLink::connectionChanged, scheduler_.get(),
                     &TransmitScheduler::wake);
    QObject::connect(&link, &DeviceLink::versionChanged, scheduler_.get(),
                     &TransmitScheduler::wake);
    // Nobody is there to answer whether to read a processor that arrives: its current
    // settings are read as soon as its version reply accepts it, so the live image starts
    // from what the processor plays.
    QObject::connect(&link, &DeviceLink::connectionChanged, &link,
                     [this](bool connected) { syncDue_ = connected; });
    QObject::connect(&link, &DeviceLink::versionChanged, &link, [this](bool ok) {
        if (!ok || !syncDue_ || !port_->connected()) return;
        syncDue_ = false;
        port_->requestSlotRead(kSlotCurrent, kReadModeSync);
    });
}

RemoteSession::~RemoteSession() {
    scheduler_->stop();
    scheduler_.reset();
    port_.reset();
    // Devices dropped on a device change are deleted later; their reader threads end first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RemoteSession::start() {
    link().OnDeviceChange();
    scheduler_->start();
}

RemoteHost RemoteSession::host() {
    return RemoteHost{image_, maxVolumes_, *port_, *scheduler_, &port_->link(), {}};
}

}  // namespace kdsp::remote
