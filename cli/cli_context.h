// What the command line hands to every command: the global options, and the entry point of
// the device commands.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace kdsp::cli {

struct GlobalOptions {
    // --simulate[=STATEFILE]: run device commands against a simulated processor, its state
    // kept in STATEFILE when one is given.
    bool simulate = false;
    std::string simulateState;
    // --trace FILE: log the device traffic to FILE.
    std::string traceFile;
    // --device PATH (or KDSP_DEVICE): the one processor to use when several are attached.
    std::string device;
    // -q: no progress lines.
    bool quiet = false;
};

// Adds the commands that talk to the processor.
void addDeviceCommands(CLI::App& app, GlobalOptions& options);

// Adds the commands that work on preset files alone.
void addOfflineCommands(CLI::App& app);

}  // namespace kdsp::cli
