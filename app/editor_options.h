// The editor's command line: --simulate[=STATEFILE] runs against the virtual processor
// (state kept in STATEFILE when given), --trace FILE logs the device traffic, --device PATH
// (or KDSP_DEVICE) picks one processor among several, and a preset file named on its own is
// loaded as Load From File loads it.
#pragma once

#include <string>
#include <vector>

namespace kdsp {

struct EditorOptions {
    bool simulate = false;
    std::string stateFile;   // empty: a fresh processor for this run
    std::string traceFile;   // empty: no trace
    std::string presetFile;  // a preset to load once the window is up; empty: none
    std::string device;      // the processor's path (/dev/hidrawN); empty: the last one found
};

struct EditorOptionsResult {
    EditorOptions options;
    int exitCode = -1;   // >= 0: end with this code (help shown, or bad arguments)
    std::string output;  // help text or the error line
};

// args without the program name, after Qt took its own options.
EditorOptionsResult ParseEditorOptions(const std::vector<std::string>& args);

}  // namespace kdsp
