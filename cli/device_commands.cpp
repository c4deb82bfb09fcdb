#include "cli/cli_context.h"

namespace kdsp::cli {

void addDeviceCommands(CLI::App&, GlobalOptions&) {}

}  // namespace kdsp::cli
