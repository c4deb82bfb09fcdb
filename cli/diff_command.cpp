/*
 * Compares two preset files field by field through the parameter catalog and reports each
 * difference as a text line or as a member of one JSON object. The result is also the exit status:
 * once the output is written, any difference is raised as a CliError with an empty message.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/image_json.h"
#include "cli/preset_io.h"
#include "cli/value_text.h"
#include "core/parameter_catalog.h"

namespace kdsp::cli {

namespace {

struct DiffArgs {
    std::string a;
    std::string b;
    bool json = false;
};

void RunDiff(const DiffArgs& args) {
    // Standard input can be read to its end only once, so the second preset would find nothing
    // left.
    if (args.a == kStandardStream && args.b == kStandardStream) {
        throw CliError(kExitBadInput, "diff: only one of A and B can be - (standard input)");
    }
    const PresetFile a = LoadPreset(args.a);
    const PresetFile b = LoadPreset(args.b);
    bool different = false;
    // The ordered variant keeps the fields in catalog order, as the text lines are; plain JSON
    // objects would sort them by name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const catalog::Field& field : catalog::Fields()) {
        if (catalog::Read(a.image, field) == catalog::Read(b.image, field)) continue;
        different = true;
        if (args.json) {
            json[field.name] = {{"a", FieldJson(a.image, field)}, {"b", FieldJson(b.image, field)}};
        } else {
            std::printf("%s\n", DiffLine(a.image, b.image, field).c_str());
        }
    }
    // Printed even when nothing differs, so a reader of the JSON still gets a valid empty object.
    if (args.json) std::cout << json.dump(2) << '\n';
    if (different) throw CliError(kExitDifferent, "");
}

}  // namespace

void AddDiffCommand(CLI::App& app) {
    auto args = std::make_shared<DiffArgs>();
    CLI::App* cmd = app.add_subcommand(
        "diff", "List the fields whose values differ; exit status 1 when any does");
    cmd->add_option("A", args->a, "First preset file; - reads standard input")->required();
    cmd->add_option("B", args->b, "Second preset file")->required();
    cmd->add_flag("--json", args->json,
                  "Print one JSON object: each differing field by name, {\"a\": ..., \"b\": ...} "
                  "as show --json gives a field");
    cmd->callback([args] { RunDiff(*args); });
}

}  // namespace kdsp::cli
