#pragma once
// One processor opened through hidapi. Input reports are read on a thread of its own and
// handed to the thread owning this object through its event queue; that thread touches
// nothing else. hidapi allows one call at a time per device, so reads and writes share a
// lock, and the reader waits only briefly inside it so that writes get their turn.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "device/hid_bus.h"

struct hid_device_;

namespace kdsp {

class HidapiDevice final : public HidDevice {
    Q_OBJECT
  public:
    // How long one read waits inside the lock; a write waits at most this long for it.
    static constexpr std::chrono::milliseconds kReadSlice{5};

    // Takes over an open handle and starts reading. inputHasReportId: the device numbers its
    // reports, so every input report starts with an id byte to be removed.
    HidapiDevice(hid_device_* handle, int outputReportLength, bool inputHasReportId,
                 QObject* parent = nullptr);
    ~HidapiDevice() override;  // stops the reader, then closes the handle

    int outputReportLength() const override { return outputReportLength_; }
    bool readable() const override { return true; }  // hidapi opens for reading and writing
    bool writeOutputReport(std::span<const uint8_t> report) override;

  signals:
    // The reader stopped on an error: the device is gone or broken.
    void readFailed();

  private:
    void readLoop(std::stop_token stop);
    void deliver(QByteArray report);

    hid_device_* handle_;
    const int outputReportLength_;
    const bool inputHasReportId_;
    std::mutex io_;
    std::atomic<int> writersWaiting_{0};
    std::jthread reader_;  // last member: started after, stopped before everything above
};

}  // namespace kdsp
