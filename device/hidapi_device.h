#pragma once
// One processor opened through hidapi. Input reports are read on a thread of its own and
// handed to the thread owning this object through its event queue; that thread touches
// nothing else. hidapi allows one call at a time per device, so reads and writes share a
// lock, and the reader waits only briefly inside it so that writes get their turn.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "device/hid_bus.h"

struct hid_device_;

namespace kdsp {

// The calls made on an open device: hidapi's, or a test's stand-in.
class HidHandle {
  public:
    virtual ~HidHandle() = default;  // closes the device
    // Bytes read, 0 when nothing came within the time, -1 when the device failed.
    virtual int read(unsigned char* data, std::size_t length, int timeoutMs) = 0;
    // Bytes written, -1 on failure.
    virtual int write(const unsigned char* data, std::size_t length) = 0;
};

// Takes over a handle from hid_open_path.
std::unique_ptr<HidHandle> WrapHidapiHandle(hid_device_* handle);

class HidapiDevice final : public HidDevice {
    Q_OBJECT
  public:
    // How long one read waits inside the lock; a write waits at most this long for it.
    static constexpr std::chrono::milliseconds kReadSlice{5};

    // Takes over an open handle and starts reading. inputHasReportId: the device numbers its
    // reports, so every input report starts with an id byte to be removed.
    HidapiDevice(std::unique_ptr<HidHandle> handle, int outputReportLength, bool inputHasReportId,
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

    std::unique_ptr<HidHandle> handle_;
    const int outputReportLength_;
    const bool inputHasReportId_;
    std::mutex io_;
    std::atomic<int> writersWaiting_{0};
    std::jthread reader_;  // last member: started after, stopped before everything above
};

}  // namespace kdsp
