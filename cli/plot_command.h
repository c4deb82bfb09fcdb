// kdsp plot, in builds with the editor's libraries (it draws with the chart's own code).
#pragma once

namespace CLI {
class App;
}

namespace kdsp::cli {

void AddPlotCommand(CLI::App& app);

}  // namespace kdsp::cli
