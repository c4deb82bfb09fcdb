/*
 * Adds the command that writes the default image to a new preset file and refuses to replace an
 * existing one unless forced.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/preset_io.h"

namespace kdsp::cli {

namespace {

struct NewArgs {
    std::string file;
    bool force = false;
};

void RunNew(const NewArgs& args) {
    std::error_code ec;
    // symlink_status does not follow links, so even a link with a missing target counts as
    // existing. A failed query counts as not existing, and saving is tried.
    if (!args.force && !IsStandardStream(args.file) &&
        std::filesystem::exists(std::filesystem::symlink_status(args.file, ec))) {
        throw FileError(args.file, "already exists (--force replaces it)");
    }
    SaveImage(args.file, DefaultImage());
}

}  // namespace

void AddNewCommand(CLI::App& app) {
    auto args = std::make_shared<NewArgs>();
    CLI::App* cmd = app.add_subcommand("new", "Write the built-in default image as a preset file");
    cmd->add_option("FILE", args->file, "Preset file (*.aex) to create; - writes standard output")
        ->required();
    cmd->add_flag("-f,--force", args->force, "Replace an existing file");
    cmd->callback([args] { RunNew(*args); });
}

}  // namespace kdsp::cli
