// The device port of the editor: the device link over a HID bus (hidapi, or the virtual
// processor). It owns the bus and the link for as long as it is attached.
#pragma once

#include <memory>

#include "app/device_port.h"
#include "app/link_messages.h"
#include "app/link_prompts.h"
#include "device/device_link.h"
#include "device/hid_bus.h"

namespace kdsp {

class LinkPort final : public DevicePort {
  public:
    LinkPort(std::unique_ptr<HidBus> bus, ParameterImage& live, MaxVolumes& maxVolumes,
             Prompter& prompter);
    ~LinkPort() override;

    DeviceLink& link() { return *link_; }
    HidBus& bus() { return *bus_; }

    bool connected() const override { return link_->IsConnected(); }
    msg::LinkState linkState() const override { return link_->State(); }
    std::string accessProblem() const override {
        if (link_->State() != LinkState::NotAccessible) return {};
        return msg::CannotOpenDevice(link_->AccessProblem());
    }
    bool syncPending() const override { return link_->IsSyncPending(); }
    void clearSyncPending() override { link_->ClearSyncPending(); }
    void greet() override { link_->Greet(); }
    void lookForDevice() override { link_->OnDeviceChange(); }
    void openTransferGate() override { link_->SetTransferGateOpen(true); }
    bool versionOk() const override { return link_->IsVersionOk(); }
    void send(const DeviceCommand& command) override;
    void requestSlotRead(uint8_t slot, uint8_t mode) override {
        link_->RequestSlotRead(slot, mode);
    }
    bool readSlotAndWait(uint8_t slot) override;
    bool writeSlot(uint8_t slot) override { return link_->WriteSlot(slot); }
    bool writeLiveImage(uint8_t slot) override { return link_->WriteLiveImage(slot); }
    bool transferRunning() const override { return link_->IsTransferRunning(); }

  private:
    // Declared before the link, which holds references to them.
    std::unique_ptr<HidBus> bus_;
    PromptedNotices notices_;
    std::unique_ptr<DeviceLink> link_;
};

}  // namespace kdsp
