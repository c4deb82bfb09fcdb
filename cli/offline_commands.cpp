/*
 * Registers the offline commands on the app; the help lists them in call order.
 */
#include "cli/cli_context.h"
#include "cli/commands.h"

namespace kdsp::cli {

void addOfflineCommands(CLI::App& app) {
    AddNewCommand(app);
    AddShowCommand(app);
    AddSetCommand(app);
    AddDiffCommand(app);
    AddResponseCommand(app);
    AddEqCommand(app);
}

}  // namespace kdsp::cli
