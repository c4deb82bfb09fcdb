#pragma once
// A device link connected to a virtual processor, with every hook it raises recorded.

#include <gtest/gtest.h>

#include <memory>

#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "link_test_support.h"
#include "protocol/command_codes.h"

namespace kdsp::test {

class VirtualLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { App(); }
    // Short time limits keep the failure cases fast.
    void Start(SimFaults faults = {}, VirtualState state = VirtualState::Fresh()) {
        link = nullptr;
        bus = std::make_unique<VirtualBus>(faults, state);
        link = std::make_unique<DeviceLink>(*bus, live, volumes, notices);
        link->SetTimeouts({std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
        link->SetTransferGateOpen(true);
        QObject::connect(link.get(), &DeviceLink::connectionChanged,
                         [this](bool c) { connectionEvents.push_back(c); });
        QObject::connect(link.get(), &DeviceLink::imageReplaced, [this] { ++reloads; });
        QObject::connect(link.get(), &DeviceLink::transmitTimerEnabled,
                         [this](bool on) { timerEvents.push_back(on); });
        QObject::connect(link.get(), &DeviceLink::slotWriteRunning,
                         [this](bool on) { cursorEvents.push_back(on); });
        QObject::connect(link.get(), &DeviceLink::maxVolumesChanged, [this] { ++volumeReports; });
        link->OnDeviceChange();
    }
    // The scheduler's greeting (record 1 of the processor); waits for its replies.
    void Greet() {
        link->ClearSyncPending();
        const int reportsBefore = volumeReports;
        link->SendByte(code::kGreeting, code::kGreetingValue);
        // The maximum volumes follow the version.
        ASSERT_TRUE(PumpUntil([&] {
            return link->DeviceVersion() >= 0 && link->PendingAcks() == 0 &&
                   volumeReports > reportsBefore;
        }));
    }
    // The device side, as the processor holds it.
    ParameterImage Slot(unsigned slot) { return bus->State().slotImages[slot]; }
    std::size_t CodesReceived() { return bus->ReceivedCodes().size(); }

    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    RecordedNotices notices;
    std::vector<bool> connectionEvents;
    int reloads = 0;
    int volumeReports = 0;
    std::vector<bool> timerEvents;
    std::vector<bool> cursorEvents;
    std::unique_ptr<VirtualBus> bus;
    std::unique_ptr<DeviceLink> link;
};

}  // namespace kdsp::test
