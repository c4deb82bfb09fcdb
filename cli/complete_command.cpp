// kdsp complete WHAT: the words the shell completion scripts offer, taken from the program
// itself so that they never fall behind it. Hidden from the help.
#include "cli/complete_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_error.h"
#include "cli/device_commands.h"
#include "cli/field_selection.h"
#include "cli/response_pages.h"
#include "core/parameter_catalog.h"

namespace kdsp::cli {
namespace {

struct CompleteArgs {
    std::string what;
    // Used by "options" alone; empty asks for the program's own options.
    std::string command;
};

void PrintOptions(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        // CLI11 keeps the names without their dashes, so they are put back here.
        for (const std::string& name : option->get_lnames()) std::cout << "--" << name << '\n';
        for (const std::string& name : option->get_snames()) std::cout << '-' << name << '\n';
    }
}

void RunComplete(const CLI::App& app, const CompleteArgs& args) {
    if (args.what == "commands") {
        // An empty group marks a hidden command, so this one does not list itself.
        for (const CLI::App* command :
             app.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); })) {
            std::cout << command->get_name() << '\n';
        }
    } else if (args.what == "options") {
        if (args.command.empty()) {
            PrintOptions(app);
            return;
        }
        // The filter lets every registered command through, hidden ones too; called without one,
        // CLI11 would return only the commands parsed in this run. A name that matches none prints
        // nothing and is no error.
        for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
            if (command->get_name() == args.command) PrintOptions(*command);
        }
    } else if (args.what == "fields") {
        for (const catalog::Field& field : catalog::Fields()) std::cout << field.name << '\n';
    } else if (args.what == "pages") {
        for (const ResponsePage& page : ResponsePages()) std::cout << page.name << '\n';
    } else if (args.what == "show-pages") {
        for (const Page page : ShowOrder()) std::cout << PageWord(page) << '\n';
    } else if (args.what == "slots") {
        for (const std::string& name : SlotWords()) std::cout << name << '\n';
    } else {
        throw CliError(kExitBadInput,
                       "complete: commands, options [COMMAND], fields, pages, show-pages or slots");
    }
}

}  // namespace

void AddCompleteCommand(CLI::App& app) {
    // The options write into this object and the callback reads it during parsing, after this
    // function has returned. The callback's copy of the pointer keeps it alive until then.
    auto args = std::make_shared<CompleteArgs>();
    CLI::App* cmd = app.add_subcommand("complete", "Words for shell completion");
    cmd->group("");  // not listed in the help
    cmd->add_option("WHAT", args->what)->required();
    cmd->add_option("COMMAND", args->command);
    // The app is captured by reference, so the lists are built when the command runs.
    cmd->callback([&app, args] { RunComplete(app, *args); });
}

}  // namespace kdsp::cli
