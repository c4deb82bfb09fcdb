// One run of a device command: the Qt event loop the device link waits in, the bus (the real
// HID devices, or the simulated processor with --simulate), the link, and the protocol trace.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/link_prompts.h"
#include "app/prompter.h"
#include "cli/cli_context.h"
#include "core/parameter_image.h"
#include "device/bus_setup.h"

class QCoreApplication;

namespace kdsp {
class DeviceLink;
class HidBus;
class ProtocolTrace;
}  // namespace kdsp

namespace kdsp {
struct HidDeviceInfo;
}

namespace kdsp::cli {

bool IsProcessor(const HidDeviceInfo& info);
// The bus (the real HID devices, or the simulated processor with --simulate) and the trace;
// CliError (bad input) naming a bad state file, fault list or trace file.
BusSetup SetUpSessionBus(const GlobalOptions& options);
// The error line for a processor that is present but cannot be opened.
std::string DescribeUnopenable(const std::string& path, const std::string& openError);

// The link's message boxes, kept for the command to report; no question is ever answered Yes.
class CollectingPrompter final : public Prompter {
  public:
    void showMessage(std::string_view text) override { messages_.emplace_back(text); }
    bool askYesNo(std::string_view, std::string_view) override { return false; }
    std::vector<std::string> Take() { return std::exchange(messages_, {}); }

  private:
    std::vector<std::string> messages_;
};

class DeviceSession {
  public:
    // The bus and the trace; CliError (bad input) for a bad state file, fault list or trace
    // file.
    explicit DeviceSession(const GlobalOptions& options);
    // Without Close, a state the simulated processor could not save is reported on stderr.
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    HidBus& bus() { return *bus_; }
    // Finds the processor and greets it, taking the maximum volumes it reports. CliError
    // (device failure) when there is none or it cannot be opened.
    DeviceLink& Connect();
    DeviceLink& link() { return *link_; }
    ParameterImage& live() { return live_; }
    MaxVolumes& maxVolumes() { return maxVolumes_; }
    // "/dev/hidraw3", or "simulated processor": the device named in error lines.
    const std::string& deviceName() const { return deviceName_; }
    // Ends the session at the end of a command: CliError (device failure) when the simulated
    // processor's state file could not be saved. The session is unusable afterwards.
    void Close();
    // The messages the link showed since the last call.
    std::vector<std::string> TakeMessages() { return prompter_.Take(); }

  private:
    void Greet();
    std::string Release();

    std::unique_ptr<QCoreApplication> app_;  // only when the program has none yet
    std::unique_ptr<HidBus> bus_;
    std::unique_ptr<ProtocolTrace> trace_;
    CollectingPrompter prompter_;
    PromptedNotices notices_{prompter_};  // the link's notices, worded into prompter_
    ParameterImage live_;
    MaxVolumes maxVolumes_;
    std::unique_ptr<DeviceLink> link_;
    std::string deviceName_;
    std::string selected_;  // --device PATH
};

}  // namespace kdsp::cli
