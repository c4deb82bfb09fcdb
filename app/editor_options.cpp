/*
 * Turns the command line into EditorOptions plus an exit code. CLI11 fills the option fields while
 * it parses and leaves by exception for help, version or a bad argument; each exception becomes an
 * exit code and a text. Nothing is printed here and the program is not ended, so the caller acts
 * on the result. An exitCode still at -1 means a normal start.
 */
#include "app/editor_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "core/version.h"

namespace kdsp {

EditorOptionsResult ParseEditorOptions(const std::vector<std::string>& args) {
    EditorOptionsResult result;
    CLI::App app{"KDSP Editor: edit the audio processor's settings live.", "kdsp-edit"};
    CLI::Option* simulate =
        app.add_option("--simulate", result.options.stateFile,
                       "Talk to a simulated processor instead of the USB device; its state is "
                       "kept in STATEFILE when given (--simulate=STATEFILE)")
            ->expected(0, 1)
            ->type_name("[STATEFILE]");
    app.add_option("--trace", result.options.traceFile, "Log the device traffic to FILE")
        ->type_name("FILE");
    app.add_option("--device", result.options.device,
                   "Use the processor at PATH (a /dev/hidrawN, see kdsp devices) when several "
                   "are attached; also read from KDSP_DEVICE")
        ->envname("KDSP_DEVICE")
        ->type_name("PATH");
    app.add_option("FILE", result.options.presetFile,
                   "Load this preset file (*.aex) at start, as Load From File does")
        ->type_name("FILE");
    app.set_version_flag("--version", std::string("kdsp-edit ") + kVersion);
    // CLI11 parses a reversed argument list.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
        // A bare --simulate leaves stateFile empty, so the option's count tells whether it was
        // given, not the string.
        result.options.simulate = simulate->count() > 0;
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.output = app.help();
    } catch (const CLI::CallForVersion& e) {
        result.exitCode = 0;
        result.output = e.what();
    } catch (const CLI::ParseError& e) {
        // CLI11's help and version exceptions derive from ParseError too, so this handler must
        // stay last.
        result.exitCode = 2;
        result.output = "kdsp-edit: " + std::string(e.what()) + " (see kdsp-edit --help)";
    }
    return result;
}

}  // namespace kdsp
