/*
 * Prints the fields of one preset file as text or as JSON. RunShow settles the page and the
 * selected fields, loads the preset, and then hands the same field list to PrintPage for each page
 * in ShowOrder, where each call picks out the fields of its own page. Without named fields the
 * lines are indented under page titles; with them they are bare.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/field_selection.h"
#include "cli/image_json.h"
#include "cli/preset_io.h"
#include "cli/value_text.h"
#include "core/parameter_catalog.h"

namespace kdsp::cli {

namespace {

// An empty page means that none was asked for, and empty fields that the listing keeps its titles.
struct ShowArgs {
    std::string file;
    std::vector<std::string> fields;
    std::string page;
    bool json = false;
};

void PrintHeader(const std::string& file, const PresetFile& preset) {
    std::printf("File       %s\n", file.c_str());
    std::printf("Signature  \"%s\"\n", SignatureText(preset).c_str());
    std::printf("Kind       %u\n", preset.header[kPresetKindOffset]);
}

// One line per value. Under a page's title a byte run is one line of all its bytes; named
// fields print one line each, a run's bytes by their own names. Nothing for a page none of
// whose fields is selected.
void PrintPage(const ParameterImage& image, Page page,
               const std::vector<const catalog::Field*>& fields, bool titled) {
    // Holds the title back until a field of this page turns up, so a page without one prints
    // nothing, not even its title.
    bool first = true;
    for (const catalog::Field* field : fields) {
        // Under a title, byte 0 of a run stands for the whole run, so bytes 1 and up are skipped.
        // A field that is no run has a negative byte and passes.
        if (field->page() != page || (titled && field->byte > 0)) continue;
        if (first && titled) std::printf("\n%s\n", std::string(PageTitle(page)).c_str());
        first = false;
        // FieldLine would print the whole run for each of its bytes; a byte selected by name needs
        // ByteLine to appear alone.
        const std::string line =
            !titled && field->byte >= 0 ? ByteLine(image, *field) : FieldLine(image, *field);
        std::printf("%s%s\n", titled ? "  " : "", line.c_str());
    }
}

void RunShow(const ShowArgs& args) {
    std::optional<Page> page;
    if (!args.page.empty()) page = PageNamed(args.page);
    const std::vector<const catalog::Field*> fields = SelectFields(page, args.fields);
    const PresetFile preset = LoadPreset(args.file);
    if (args.json) {
        std::cout << PresetJson(preset, fields).dump(2) << '\n';
        // Leaves before any header or title is printed, so that the output is one JSON object and
        // nothing else.
        return;
    }
    // Named fields print as bare lines, for scripts; a page keeps its title.
    const bool whole = args.fields.empty();
    // The header belongs to the full listing; --page or a named field leaves it out.
    if (whole && !page) PrintHeader(args.file, preset);
    // The page order comes from ShowOrder; within a page the lines follow the order of the
    // selected fields.
    for (Page shown : ShowOrder()) PrintPage(preset.image, shown, fields, whole);
}

}  // namespace

void AddShowCommand(CLI::App& app) {
    auto args = std::make_shared<ShowArgs>();
    CLI::App* cmd = app.add_subcommand(
        "show", "List the fields of a preset file, grouped by page, with the page's texts");
    cmd->add_option("FILE", args->file, "Preset file (*.aex); - reads standard input")->required();
    cmd->add_option("FIELD", args->fields,
                    "Only these fields: MicEq[2].Gain, a record (SubLpf, MicEq[2]) or an array "
                    "(MicEq); any letter case");
    cmd->add_option("--page", args->page,
                    "Only the fields of one page: main-page, mic-eq, music-eq, echo, reverb, "
                    "main-output, center-output, surround-output, subwoofer-output, "
                    "unused-and-reserved (or their start: mic, sub)")
        ->type_name("PAGE");
    cmd->add_flag("--json", args->json,
                  "Print one JSON object {\"header\", \"image\"}; each field {\"value\", "
                  "\"text\"} and its physical value (\"hz\", \"db\", \"octaves\" and \"q\", "
                  "\"ms\")");
    // The callback keeps the arguments alive, as it runs only after this function has returned.
    cmd->callback([args] { RunShow(*args); });
}

}  // namespace kdsp::cli
