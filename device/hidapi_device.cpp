#include "device/hidapi_device.h"

#include <hidapi/hidapi.h>

#include <QMetaObject>
#include <array>

namespace kdsp {
namespace {

// Larger than any report a full-speed HID device can send.
constexpr std::size_t kReadBufferSize = 1024;

class HidapiHandle final : public HidHandle {
  public:
    explicit HidapiHandle(hid_device* handle) : handle_(handle) {}
    ~HidapiHandle() override { hid_close(handle_); }
    int read(unsigned char* data, std::size_t length, int timeoutMs) override {
        return hid_read_timeout(handle_, data, length, timeoutMs);
    }
    int write(const unsigned char* data, std::size_t length) override {
        return hid_write(handle_, data, length);
    }

  private:
    hid_device* handle_;
};

}  // namespace

std::unique_ptr<HidHandle> WrapHidapiHandle(hid_device_* handle) {
    return std::make_unique<HidapiHandle>(handle);
}

HidapiDevice::HidapiDevice(std::unique_ptr<HidHandle> handle, int outputReportLength,
                           bool inputHasReportId, QObject* parent)
    : HidDevice(),
      handle_(std::move(handle)),
      outputReportLength_(outputReportLength),
      inputHasReportId_(inputHasReportId),
      reader_([this](std::stop_token stop) { readLoop(stop); }) {
    setParent(parent);
}

HidapiDevice::~HidapiDevice() {
    reader_.request_stop();
    if (reader_.joinable()) reader_.join();
    // Reports the reader queued and nobody took yet die with this object; handle_ closes
    // the device after this body.
}

bool HidapiDevice::writeOutputReport(std::span<const uint8_t> report) {
    if (report.empty()) return false;
    ++writersWaiting_;
    int written;
    {
        std::lock_guard lock(io_);
        --writersWaiting_;
        written = handle_->write(report.data(), report.size());
    }
    return written == static_cast<int>(report.size());
}

void HidapiDevice::readLoop(std::stop_token stop) {
    std::array<unsigned char, kReadBufferSize> buffer{};
    while (!stop.stop_requested()) {
        if (writersWaiting_.load() > 0) {
            std::this_thread::yield();  // let the waiting write have the lock first
            continue;
        }
        int got;
        {
            std::lock_guard lock(io_);
            got = handle_->read(buffer.data(), buffer.size(), static_cast<int>(kReadSlice.count()));
        }
        if (got < 0) {
            QMetaObject::invokeMethod(this, &HidapiDevice::readFailed, Qt::QueuedConnection);
            return;
        }
        const int skip = inputHasReportId_ ? 1 : 0;
        if (got <= skip) continue;
        deliver(QByteArray(reinterpret_cast<const char*>(buffer.data()) + skip, got - skip));
    }
}

void HidapiDevice::deliver(QByteArray report) {
    // Queued to this object: runs on its thread, and is dropped if the object is destroyed
    // before the event is handled.
    QMetaObject::invokeMethod(
        this, [this, report = std::move(report)] { emit inputReport(report); },
        Qt::QueuedConnection);
}

}  // namespace kdsp
