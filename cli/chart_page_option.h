// The PAGE argument of the commands that work on a page's response chart (response, eq, plot):
// the chart's short name ("mic", "main", "sub") or any name show --page takes for the same
// page ("main-output", "Subwoofer Output", "surr"), turned into the short name.
#pragma once

#include <CLI/CLI.hpp>

namespace kdsp::cli {

CLI::Validator ChartPageOption();

}  // namespace kdsp::cli
