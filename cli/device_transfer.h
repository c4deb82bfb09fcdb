// What the slot commands share: checks made before the device is touched, and the error
// line of a failed transfer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "cli/cli_error.h"
#include "device/device_link.h"

namespace kdsp::cli {

class DeviceSession;

// A readable slot from the argument, or CliError (bad usage).
uint8_t ReadableSlotArg(const std::string& text);
// A writable slot (0 to 8, current) from the argument, or CliError (bad usage).
uint8_t WritableSlotArg(const std::string& text);
// The mode byte the editor pairs with the slot: the current settings are read as at
// connection, a preset slot as the user picks it.
uint8_t ReadModeFor(uint8_t slot);
// The folder a new file goes into must exist before the device is asked for anything.
void RequireFolderFor(const std::filesystem::path& file);

// "DEVICE: slot 3: Read timeout!": the transfer's message, or the last one the link showed.
std::string TransferErrorText(DeviceSession& session, uint8_t slot, const TransferResult& result);

}  // namespace kdsp::cli
