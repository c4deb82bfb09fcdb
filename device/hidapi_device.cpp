#include "device/hidapi_device.h"

#include <hidapi/hidapi.h>

#include <QMetaObject>
#include <array>

namespace kdsp {
namespace {

// Larger than any report a full-speed HID device can send.
constexpr std::size_t kReadBufferSize = 1024;

}  // namespace

HidapiDevice::HidapiDevice(hid_device_* handle, int outputReportLength, bool inputHasReportId,
                           QObject* parent)
    : HidDevice(),
      handle_(handle),
      outputReportLength_(outputReportLength),
      inputHasReportId_(inputHasReportId),
      reader_([this](std::stop_token stop) { readLoop(stop); }) {
    setParent(parent);
}

HidapiDevice::~HidapiDevice() {
    reader_.request_stop();
    if (reader_.joinable()) reader_.join();
    // Reports the reader queued and nobody took yet die with this object.
    hid_close(handle_);
}

bool HidapiDevice::writeOutputReport(std::span<const uint8_t> report) {
    if (report.empty()) return false;
    ++writersWaiting_;
    int written;
    {
        std::lock_guard lock(io_);
        --writersWaiting_;
        written = hid_write(handle_, report.data(), report.size());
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
            got = hid_read_timeout(handle_, buffer.data(), buffer.size(),
                                   static_cast<int>(kReadSlice.count()));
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
