// What the application core needs from the device connection: the gating flags, one command
// out, and the whole-image transfers. The editor plugs the real device link in behind it; tests
// plug a recorder. Keeping the scheduler and the preset actions on this seam means neither has
// to know how records are framed or how the HID layer is reached.
#pragma once

#include <QObject>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "app/link_messages.h"
#include "app/prompter.h"

namespace kdsp {

// Largest parameter payload the scheduler builds: band index plus an 8-byte band record.
inline constexpr std::size_t kMaxCommandPayload = 9;

// One parameter command as the scheduler built it from the live image.
struct DeviceCommand {
    enum class Sender : uint8_t {
        Bytes,  // the payload goes out as it stands
        Band,   // payload[0] is the band index, then the record; the link zeroes the gain of
                // a bypassed band on the way out
    };
    uint8_t code = 0;
    Sender sender = Sender::Bytes;
    uint8_t size = 0;
    std::array<uint8_t, kMaxCommandPayload> payload{};

    std::span<const uint8_t> bytes() const { return {payload.data(), size}; }
    bool operator==(const DeviceCommand&) const = default;
};

class DevicePort : public QObject {
    Q_OBJECT
  public:
    ~DevicePort() override = default;

    virtual bool connected() const = 0;
    // Connected, or why not; a port that cannot tell an unopenable processor from none says
    // none.
    virtual msg::LinkState linkState() const {
        return connected() ? msg::LinkState::Connected : msg::LinkState::NoProcessor;
    }
    // For a processor that is present but cannot be opened: what is wrong and how to fix it.
    virtual std::string accessProblem() const { return {}; }
    // A matching device was found and has not been greeted yet.
    virtual bool syncPending() const = 0;
    virtual void clearSyncPending() = 0;
    // Greets a newly found device, which answers with its version and maximum volumes;
    // clears the sync-pending flag.
    virtual void greet() = 0;
    // Looks for the processor among the present devices (start-up; later the bus's device
    // changes do it).
    virtual void lookForDevice() {}
    // Slot reads and writes are refused until the main window is on screen; this lets them
    // through from now on.
    virtual void openTransferGate() {}
    // The last version reply accepted the device.
    virtual bool versionOk() const = 0;

    // Sends one command; does nothing while no device is connected.
    virtual void send(const DeviceCommand& command) = 0;

    // Asks the device for a slot (the answer arrives later and replaces the live image).
    // Without a device it tells the user so.
    virtual void requestSlotRead(uint8_t slot, uint8_t mode) = 0;
    // Reads a slot the user picked into the live image and returns when the read has ended,
    // keeping the event loop running; true when the slot's complete, valid image arrived. A
    // failure has been shown to the user.
    virtual bool readSlotAndWait(uint8_t slot) = 0;

    // Writes the live image into a slot and returns when done; false when it did not reach
    // the device. writeSlot checks the connection first and tells the user; writeLiveImage
    // is the body without that check.
    virtual bool writeSlot(uint8_t slot) = 0;
    virtual bool writeLiveImage(uint8_t slot) = 0;

    // A slot read or write is under way (its waits run nested event loops, so a menu or the
    // System panel can ask for another one meanwhile).
    virtual bool transferRunning() const { return false; }

  signals:
    // The connected flag or the current device changed.
    void connectionChanged(bool connected);
    // The device reported its maximum volumes.
    void maxVolumesChanged();
};

// The port used while no device link exists (tests of pages, a build without HID): never
// connected, sends nothing, and says so where a device operation was asked for.
class OfflinePort final : public DevicePort {
  public:
    explicit OfflinePort(Prompter& prompter) : prompter_(prompter) {}
    bool connected() const override { return false; }
    bool syncPending() const override { return false; }
    void clearSyncPending() override {}
    void greet() override {}
    bool versionOk() const override { return false; }
    void send(const DeviceCommand&) override {}
    void requestSlotRead(uint8_t, uint8_t) override { noDevice(); }
    bool readSlotAndWait(uint8_t) override { return noDevice(); }
    bool writeSlot(uint8_t) override { return noDevice(); }
    bool writeLiveImage(uint8_t) override { return false; }

  private:
    bool noDevice() {
        prompter_.showMessage(msg::kNoConnectingDevice);
        return false;
    }
    Prompter& prompter_;
};

}  // namespace kdsp
