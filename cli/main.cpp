// kdsp: preset files and the processor from the command line.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "cli/cli_context.h"
#include "cli/cli_error.h"
#include "core/version.h"

namespace {

using kdsp::cli::CliError;
using kdsp::cli::ErrorLine;
using kdsp::cli::kExitBadInput;

void AddGlobalOptions(CLI::App& app, kdsp::cli::GlobalOptions& options) {
    CLI::Option* simulate =
        app.add_option("--simulate", options.simulateState,
                       "Device commands talk to a simulated processor; its state is kept in "
                       "STATEFILE when given (--simulate=STATEFILE)")
            ->expected(0, 1)
            ->type_name("[STATEFILE]");
    app.add_option("--trace", options.traceFile, "Log the device traffic to FILE")
        ->type_name("FILE");
    app.parse_complete_callback([&options, simulate] { options.simulate = simulate->count() > 0; });
}

int Run(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return 0;
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << ErrorLine(std::string(e.what()) + " (see kdsp --help)") << '\n';
        return kExitBadInput;
    } catch (const CliError& e) {
        if (*e.what() != '\0') std::cerr << ErrorLine(e.what()) << '\n';
        return e.code();
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Edit KDSP preset files (*.aex) and exchange them with the processor.", "kdsp"};
    app.set_version_flag("--version", std::string("kdsp ") + kdsp::kVersion);
    app.require_subcommand(1);
    app.fallthrough();
    kdsp::cli::GlobalOptions options;
    AddGlobalOptions(app, options);
    kdsp::cli::addOfflineCommands(app);
    kdsp::cli::addDeviceCommands(app, options);
    try {
        return Run(app, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << ErrorLine(e.what()) << '\n';
        return kExitBadInput;
    }
}
