#pragma once
// The seam between the device link and the platform's HID layer. The real backend sits on
// hidapi; the virtual processor implements the same interface, so everything above this
// line runs the same code against either.

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kdsp {

struct HidDeviceInfo {
    std::string path;  // platform path, unique while the device is present
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string product;  // product string, for listings only
    std::string serial = {};  // serial number string where the device has one, for listings
};

// One opened HID device. Input reports arrive as the inputReport signal, emitted on the
// thread that owns this object (the user-interface thread), whatever thread read them.
class HidDevice : public QObject {
    Q_OBJECT
public:
    explicit HidDevice(QObject* parent = nullptr) : QObject(parent) {}
    ~HidDevice() override = default;

    // Output report length as the platform capability counts it: the report-id byte
    // included, so a device with 64-byte reports gives 65.
    virtual int outputReportLength() const = 0;

    // True when the device was opened for reading and writing. A device opened for writing
    // only never delivers input reports.
    virtual bool readable() const = 0;

    // Writes one output report; report[0] is the report id. False when the write failed.
    virtual bool writeOutputReport(std::span<const uint8_t> report) = 0;

signals:
    // data[0] is the record length byte; the report id is already removed.
    void inputReport(const QByteArray& data);
};

// The computer's HID devices: enumeration, opening, and change notification.
class HidBus : public QObject {
    Q_OBJECT
public:
    explicit HidBus(QObject* parent = nullptr) : QObject(parent) {}
    ~HidBus() override = default;

    virtual std::vector<HidDeviceInfo> enumerate() = 0;

    // nullptr when the device cannot be opened at all; openError() then says why.
    virtual std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) = 0;
    virtual std::string openError() const { return {}; }

signals:
    // Any arrival or removal of any HID device, emitted on the user-interface thread.
    void deviceChange();
};

}  // namespace kdsp
