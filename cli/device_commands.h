// The commands that talk to the processor, and what they share: slot arguments and the
// maximum volumes sent with every slot write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_context.h"

namespace CLI {
class App;
}

namespace kdsp::cli {

class DeviceSession;

// "0".."9", "current", or the names of the named slots (any case). nullopt for anything else.
std::optional<uint8_t> ParseSlot(std::string_view text);
// Every word ParseSlot takes, for shell completion: "0".."9" and the slot names.
std::vector<std::string> SlotWords();
// The slot as error lines name it: "slot 3", "slot 240 (current)".
std::string SlotName(uint8_t slot);

// --music-max / --mic-max of write and write-all; unset values keep what the device reported.
struct VolumeOverrides {
    std::optional<int> music;
    std::optional<int> mic;
    void AddTo(CLI::App& command);
    void ApplyTo(DeviceSession& session) const;
};

void AddDevicesCommand(CLI::App& app, const GlobalOptions& options);
void AddReadCommand(CLI::App& app, const GlobalOptions& options);
void AddWriteCommand(CLI::App& app, const GlobalOptions& options);
void AddReadAllCommand(CLI::App& app, const GlobalOptions& options);
void AddWriteAllCommand(CLI::App& app, const GlobalOptions& options);
// serve: the remote control service; only in builds with the remote library.
void AddServeCommand(CLI::App& app, GlobalOptions& options);

}  // namespace kdsp::cli
