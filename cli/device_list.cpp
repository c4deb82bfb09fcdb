// devices: the processors present, and whether each can be opened.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/cli_error.h"
#include "cli/device_commands.h"
#include "cli/device_session.h"
#include "device/hid_bus.h"

namespace kdsp::cli {
namespace {

constexpr std::string_view kNoneFound = "no audio processor (USB 0483:0185) found";

// A dash keeps the column visible when the device gives no text.
std::string OrDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

// One line a processor: path, serial, product and whether it opens, tab-separated. Every
// processor is listed, whichever --device selects.
void RunDevices(GlobalOptions options) {
    // options is this function's own copy, so clearing the path leaves the shared options alone.
    // With an empty path the session does not narrow its bus to one device.
    options.device.clear();
    // Connect is not called: the listing needs only the bus, and no processor is greeted.
    DeviceSession session(options);
    HidBus& bus = session.bus();
    int found = 0;
    int openable = 0;
    std::string lastError;
    for (const HidDeviceInfo& info : bus.enumerate()) {
        if (!IsProcessor(info)) continue;
        ++found;
        std::cout << info.path << '\t' << OrDash(info.serial) << '\t' << OrDash(info.product)
                  << '\t';
        // The device is held only for this if statement, so it is let go before the next processor
        // is tried. On failure openError is read at once, while it still belongs to this attempt.
        if (const auto device = bus.open(info)) {
            ++openable;
            std::cout << "ready, output reports of " << device->outputReportLength() << " bytes"
                      << (device->readable() ? "" : ", write only") << '\n';
        } else {
            lastError = DescribeUnopenable(info.path, bus.openError());
            std::cout << "cannot open: " << lastError << '\n';
        }
    }
    if (found == 0) throw CliError(kExitDeviceFailed, std::string(kNoneFound));
    // One processor that opens is enough for success: with two found and one openable, the failure
    // shows only in its own line. When none opens, the last reason becomes the command's error.
    if (openable == 0) throw CliError(kExitDeviceFailed, lastError);
}

}  // namespace

void AddDevicesCommand(CLI::App& app, const GlobalOptions& options) {
    CLI::App* cmd = app.add_subcommand(
        "devices",
        "List the audio processors attached: path, serial number, product and whether each "
        "can be opened (the path is what --device takes)");
    cmd->callback([&options] { RunDevices(options); });
}

}  // namespace kdsp::cli
