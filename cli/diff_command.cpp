#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/preset_io.h"
#include "cli/value_text.h"
#include "core/parameter_catalog.h"

namespace kdsp::cli {

namespace {

struct DiffArgs {
    std::string a;
    std::string b;
};

void RunDiff(const DiffArgs& args) {
    const PresetFile a = LoadPreset(args.a);
    const PresetFile b = LoadPreset(args.b);
    bool different = false;
    for (const catalog::Field& field : catalog::Fields()) {
        if (catalog::Read(a.image, field) == catalog::Read(b.image, field)) continue;
        different = true;
        std::printf("%s\n", DiffLine(a.image, b.image, field).c_str());
    }
    if (different) throw CliError(kExitDifferent, "");
}

}  // namespace

void AddDiffCommand(CLI::App& app) {
    auto args = std::make_shared<DiffArgs>();
    CLI::App* cmd = app.add_subcommand(
        "diff", "List the fields whose values differ; exit status 1 when any does");
    cmd->add_option("A", args->a, "First preset file")->required();
    cmd->add_option("B", args->b, "Second preset file")->required();
    cmd->callback([args] { RunDiff(*args); });
}

}  // namespace kdsp::cli
