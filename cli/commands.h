// The commands that work on preset files alone, one file each.
#pragma once

namespace CLI {
class App;
}

namespace kdsp::cli {

void AddNewCommand(CLI::App& app);
void AddShowCommand(CLI::App& app);
void AddSetCommand(CLI::App& app);
void AddDiffCommand(CLI::App& app);
void AddResponseCommand(CLI::App& app);
void AddEqCommand(CLI::App& app);

}  // namespace kdsp::cli
