#include "cli/device_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "cli/cli_error.h"
#include "core/preset_file.h"
#include "device/bus_setup.h"
#include "device/device_link.h"
#include "device/selected_bus.h"
#include "device/sim_faults.h"
#include "protocol/command_codes.h"

namespace kdsp::cli {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kSimulatedName = "simulated processor";
constexpr std::string_view kCannotOpen = "the processor cannot be opened";
constexpr std::string_view kNoProcessor =
    "No connecting device! (no audio processor, USB 0483:0185, found)";
constexpr std::string_view kNoSelectedProcessor =
    "No connecting device! (no audio processor, USB 0483:0185, there; kdsp devices lists them)";
// After the version reply, how long the maximum volumes may still take; a device that sends
// none keeps 55.
constexpr std::chrono::milliseconds kVolumesGrace = 200ms;

int g_argc = 1;
char g_name[] = "kdsp";
char* g_argv[] = {g_name, nullptr};

}  // namespace

BusSetup SetUpSessionBus(const GlobalOptions& options) {
    BusSetup setup =
        SetUpBus({options.simulate, options.simulateState, options.traceFile,
                  [](const std::string& text) { std::cerr << ErrorLine(text) << '\n'; }});
    switch (setup.error) {
        case BusSetupError::None:
            return setup;
        case BusSetupError::TraceFile:
            throw CliError(kExitBadInput, setup.detail);
        case BusSetupError::Faults:
            throw CliError(kExitBadInput, std::string(kSimFaultsVariable) + ": " + setup.detail);
        case BusSetupError::StateFile:
            break;
    }
    throw CliError(kExitBadInput, options.simulateState + ": " + setup.detail);
}

bool IsProcessor(const HidDeviceInfo& info) {
    return info.vendorId == kProcessorVendorId && info.productId == kProcessorProductId;
}

std::string DescribeUnopenable(const std::string& path, const std::string& openError) {
    const std::string reason = openError.empty() ? std::string(kCannotOpen) : openError;
    // The hidapi backend's text names the device and the fix already.
    if (reason.find(path) != std::string::npos) return reason;
    return path + ": " + reason;
}

DeviceSession::DeviceSession(const GlobalOptions& options) {
    if (QCoreApplication::instance() == nullptr) {
        app_ = std::make_unique<QCoreApplication>(g_argc, g_argv);
    }
    BusSetup setup = SetUpSessionBus(options);
    trace_ = std::move(setup.trace);
    bus_ = std::move(setup.bus);
    // --device: the link sees the device at that path alone.
    selected_ = options.device;
    if (!selected_.empty()) bus_ = std::make_unique<SelectedDeviceBus>(std::move(bus_), selected_);
    link_ = std::make_unique<DeviceLink>(*bus_, live_, maxVolumes_, notices_);
    link_->SetTrace(trace_.get());
    // No main window to wait for: transfers may start at once.
    link_->SetTransferGateOpen(true);
    deviceName_ = options.simulate ? std::string(kSimulatedName) : std::string();
}

DeviceSession::~DeviceSession() {
    // A command that failed before Close: its own error is out; a lost state is one more line.
    const std::string error = Release();
    if (!error.empty()) std::cerr << ErrorLine(error) << '\n';
}

void DeviceSession::Close() {
    const std::string error = Release();
    if (!error.empty()) throw CliError(kExitDeviceFailed, error);
}

std::string DeviceSession::Release() {
    if (!bus_) return {};
    link_.reset();  // before the bus it is connected to
    // Devices dropped on a device change are deleted later; their reader threads must end
    // before the program does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string error = FinishBus(*bus_);  // the simulated processor saves its state
    bus_.reset();
    return error;
}

DeviceLink& DeviceSession::Connect() {
    link_->OnDeviceChange();
    TakeMessages();  // the link's own words for a failed open; the bus's name the device
    std::string processorPath;
    for (const HidDeviceInfo& info : bus_->enumerate()) {
        if (IsProcessor(info)) processorPath = info.path;  // the link takes the last one too
    }
    if (!link_->IsConnected()) {
        if (processorPath.empty() && !selected_.empty()) {
            throw CliError(kExitDeviceFailed, selected_ + ": " + std::string(kNoSelectedProcessor));
        }
        if (processorPath.empty()) throw CliError(kExitDeviceFailed, std::string(kNoProcessor));
        throw CliError(kExitDeviceFailed, DescribeUnopenable(processorPath, bus_->openError()));
    }
    if (deviceName_.empty()) deviceName_ = processorPath;
    Greet();
    // What the greeting brought up ("Version no match!") does not stop a transfer, as in the
    // editor, but the user hears of it. Marked as a warning: a line on stderr without that
    // word always comes with a non-zero exit.
    for (const std::string& message : TakeMessages()) {
        Warn(deviceName_ + ": " + message);
    }
    return *link_;
}

void DeviceSession::Greet() {
    if (!link_->HasReadableDevice()) {  // no replies will come
        link_->ClearSyncPending();
        return;
    }
    bool versionSeen = false;
    bool volumesSeen = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(link_.get(), &DeviceLink::versionChanged, &loop, [&] {
        versionSeen = true;
        if (volumesSeen) {
            loop.quit();
        } else {
            limit.start(kVolumesGrace);
        }
    });
    QObject::connect(link_.get(), &DeviceLink::maxVolumesChanged, &loop, [&] {
        volumesSeen = true;
        if (versionSeen) loop.quit();
    });
    QObject::connect(link_.get(), &DeviceLink::connectionChanged, &loop, &QEventLoop::quit);
    limit.start(link_->Timeouts().ack);
    link_->Greet();
    loop.exec();
}

}  // namespace kdsp::cli
