// kdsp: preset files and the processor from the command line.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/cli_error.h"
#include "cli/complete_command.h"
#include "cli/nearest_name.h"
#include "cli/plot_command.h"
#include "core/version.h"

namespace {

using kdsp::cli::CliError;
using kdsp::cli::ErrorLine;
using kdsp::cli::kExitBadInput;

constexpr const char* kHelpCommand = "help";
constexpr const char* kDeviceVariable = "KDSP_DEVICE";

void AddGlobalOptions(CLI::App& app, kdsp::cli::GlobalOptions& options) {
    // The option may stand without a value, so an empty simulateState does not mean that it is
    // absent.
    CLI::Option* simulate =
        app.add_option("--simulate", options.simulateState,
                       "Device commands talk to a simulated processor; its state is kept in "
                       "STATEFILE when given (--simulate=STATEFILE)")
            ->expected(0, 1)
            ->type_name("[STATEFILE]");
    app.add_option("--trace", options.traceFile, "Log the device traffic to FILE")
        ->type_name("FILE");
    app.add_option("--device", options.device,
                   "Use the processor at PATH (a /dev/hidrawN, see kdsp devices) when several "
                   "are attached; also read from KDSP_DEVICE")
        ->envname(kDeviceVariable)
        ->type_name("PATH");
    app.add_flag("-q,--quiet", options.quiet, "No progress lines, only errors and warnings");
    // Counting the option tells a bare --simulate from none at all. This runs at the end of
    // parsing but before the callbacks of the commands, which can therefore rely on the flag. It
    // holds options by reference, so that object must outlive the parse.
    app.parse_complete_callback([&options, simulate] { options.simulate = simulate->count() > 0; });
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    // With a filter, get_subcommands lists the registered commands that pass it, here all of them;
    // without one it lists only those found on the command line.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(command->get_name());
    }
    return names;
}

std::string UnknownCommand(const std::string& typed, const std::vector<std::string>& commands) {
    const std::string hint = kdsp::cli::DidYouMean(typed, commands);
    return "unknown command '" + typed + "'" + (hint.empty() ? " (see kdsp --help)" : hint);
}

// kdsp help [COMMAND]: the same text as kdsp [COMMAND] --help.
void AddHelpCommand(CLI::App& app) {
    // The callback runs long after this function has returned, so its copy of the pointer keeps
    // the string alive that the option writes to.
    auto topic = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(kHelpCommand, "Show the help of kdsp or of one COMMAND");
    cmd->add_option("COMMAND", *topic, "The command to explain");
    cmd->callback([&app, topic] {
        if (topic->empty()) {
            // App::help() would explain the selected command, which is help itself.
            std::cout << app.get_formatter()->make_help(&app, "kdsp", CLI::AppFormatMode::Normal);
            return;
        }
        for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
            if (command->get_name() == *topic) {
                std::cout << command->help("kdsp");
                return;
            }
        }
        // Callbacks run inside app.parse, so this reaches the CliError handler in Run, and "kdsp
        // help shw" reads like "kdsp shw".
        throw CliError(kExitBadInput, UnknownCommand(*topic, CommandNames(app)));
    });
}

// The first word that is neither a global option nor its value: the command the user typed.
std::string TypedCommand(int argc, char** argv, const std::vector<std::string>& commands) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // These are the global options that need a value as the next word. Another such option in
        // AddGlobalOptions has to be added here too, or its value would be taken for the command.
        if (arg == "--trace" || arg == "--device") {
            ++i;
            continue;
        }
        if (arg == "--simulate") {
            // --simulate STATEFILE, unless the next word is a command.
            if (i + 1 < argc && argv[i + 1][0] != '-' &&
                std::find(commands.begin(), commands.end(), argv[i + 1]) == commands.end()) {
                // In "--simulate s.bin show" this skips s.bin. In "--simulate show" the word is a
                // command, so it stays for the next round.
                ++i;
            }
            continue;
        }
        // Flags and the joined form --trace=FILE are a single word, so nothing after them is
        // skipped.
        if (!arg.empty() && arg[0] == '-') continue;
        return arg;
    }
    return {};
}

// A usage error points at the help of the command it concerns.
std::string HelpPointer(const CLI::App& app) {
    // Only the commands the parser had reached before the error are listed here, so a failure
    // ahead of any command points at the general help.
    const auto parsed = app.get_subcommands();
    if (parsed.empty()) return " (see kdsp --help)";
    return " (see kdsp " + parsed.front()->get_name() + " --help)";
}

// Turns every outcome it handles into an exit code. The command word is checked before parsing so
// that a mistyped one gets a suggestion instead of the parser's own message. All commands must be
// registered by now, because the names are read from the app.
int Run(CLI::App& app, int argc, char** argv) {
    const std::vector<std::string> commands = CommandNames(app);
    const std::string typed = TypedCommand(argc, argv, commands);
    if (!typed.empty() && std::find(commands.begin(), commands.end(), typed) == commands.end()) {
        std::cerr << ErrorLine(UnknownCommand(typed, commands)) << '\n';
        return kExitBadInput;
    }
    // The three calls for help and version derive from ParseError, so their handlers must come
    // first; otherwise --help would be printed as an error.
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
        std::cerr << ErrorLine(std::string(e.what()) + HelpPointer(app)) << '\n';
        return kExitBadInput;
    } catch (const CliError& e) {
        // An empty message means that only the exit code matters, so no error line is printed.
        if (*e.what() != '\0') std::cerr << ErrorLine(e.what()) << '\n';
        return e.code();
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Edit KDSP preset files (*.aex) and exchange them with the processor.", "kdsp"};
    app.set_version_flag("--version", std::string("kdsp ") + kdsp::kVersion);
    app.require_subcommand(1);
    // Lets a global option stand after the command, as in "kdsp show --quiet". Commands copy this
    // setting when they are added, so it has to come before them.
    app.fallthrough();
    kdsp::cli::GlobalOptions options;
    AddGlobalOptions(app, options);
    kdsp::cli::addOfflineCommands(app);
    kdsp::cli::addDeviceCommands(app, options);
#ifdef KDSP_WITH_PLOT
    kdsp::cli::AddPlotCommand(app);
#endif
    AddHelpCommand(app);
    kdsp::cli::AddCompleteCommand(app);
    // Run handles parser errors and CliError; other standard exceptions end here as one error line
    // instead of terminating the program.
    try {
        return Run(app, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << ErrorLine(e.what()) << '\n';
        return kExitBadInput;
    }
}
