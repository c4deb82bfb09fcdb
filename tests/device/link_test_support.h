#pragma once
// Shared pieces of the device tests: the Qt application object, notices recorded as the
// user would read them, a scripted HID bus for the cases the virtual processor does not
// reach, and waiting with the event loop running.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/link_messages.h"
#include "app/prompter.h"
#include "device/hid_bus.h"
#include "device/link_notice.h"

namespace kdsp::test {

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_device_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop until `done` holds or `ms` pass; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

inline void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

// Message boxes recorded, for the programs' parts above the link.
class FakePrompter : public Prompter {
  public:
    void showMessage(std::string_view text) override {
        messages.emplace_back(text);
        if (onMessage) onMessage();
    }
    bool askYesNo(std::string_view caption, std::string_view text) override {
        questions.emplace_back(std::string(caption) + ": " + std::string(text));
        return answer;
    }
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = true;
    std::function<void()> onMessage;  // runs inside the message, as a nested loop would
};

// The link's notices in the words the user sees them in, in order.
class RecordedNotices : public LinkNotices {
  public:
    void notify(LinkNotice notice, std::string_view detail) override {
        messages.push_back(LinkMessage(notice, detail));
        if (onMessage) onMessage();
    }
    std::vector<std::string> messages;
    std::function<void()> onMessage;  // runs inside the notice, as a message box's loop would
};

// One processor whose written reports are recorded and whose input reports the test sends.
class ScriptedDevice : public HidDevice {
  public:
    int outputReportLength() const override { return reportLength; }
    bool readable() const override { return true; }
    bool writeOutputReport(std::span<const uint8_t> report) override {
        written.emplace_back(report.begin(), report.end());
        return writeResult;
    }
    void Send(const std::vector<uint8_t>& report) {
        emit inputReport(QByteArray(reinterpret_cast<const char*>(report.data()),
                                    static_cast<qsizetype>(report.size())));
    }
    int reportLength = 65;
    bool writeResult = true;
    std::vector<std::vector<uint8_t>> written;
};

class ScriptedBus : public HidBus {
  public:
    std::vector<HidDeviceInfo> enumerate() override { return devices; }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override {
        opened.push_back(info.path);
        if (!openable) return nullptr;
        auto device = std::make_unique<ScriptedDevice>();
        device->reportLength = reportLength;
        last = device.get();
        return device;
    }
    std::string openError() const override { return openable ? "" : "Permission denied"; }
    void Change() { emit deviceChange(); }

    std::vector<HidDeviceInfo> devices{{"scripted:0", 0x0483, 0x0185, "processor"}};
    bool openable = true;
    int reportLength = 65;
    std::vector<std::string> opened;
    ScriptedDevice* last = nullptr;  // owned by the link
};

}  // namespace kdsp::test
