#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/image_json.h"
#include "cli/preset_io.h"
#include "cli/value_text.h"
#include "core/parameter_catalog.h"

namespace kdsp::cli {

namespace {

// The pages in the order show prints them, then the values no page shows.
constexpr Page kShowOrder[] = {
    Page::Main,         Page::MicEq,      Page::MusicEq,      Page::EchoEffect,
    Page::ReverbEffect, Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
    Page::SubOutput,    Page::None,
};

struct ShowArgs {
    std::string file;
    bool json = false;
};

void PrintHeader(const std::string& file, const PresetFile& preset) {
    std::printf("File       %s\n", file.c_str());
    std::printf("Signature  \"%s\"\n", SignatureText(preset).c_str());
    std::printf("Kind       %u\n", preset.header[kPresetKindOffset]);
}

// One line per value; a byte run is one line of all its bytes.
void PrintPage(const ParameterImage& image, Page page) {
    std::printf("\n%s\n", std::string(PageTitle(page)).c_str());
    for (const catalog::Field& field : catalog::Fields()) {
        if (field.page() != page || field.byte > 0) continue;
        const std::string line = FieldLine(image, field);
        std::printf("  %s\n", line.c_str());
    }
}

void RunShow(const ShowArgs& args) {
    const PresetFile preset = LoadPreset(args.file);
    if (args.json) {
        std::cout << PresetJson(preset).dump(2) << '\n';
        return;
    }
    PrintHeader(args.file, preset);
    for (Page page : kShowOrder) PrintPage(preset.image, page);
}

}  // namespace

void AddShowCommand(CLI::App& app) {
    auto args = std::make_shared<ShowArgs>();
    CLI::App* cmd = app.add_subcommand(
        "show", "List every field of a preset file, grouped by page, with the page's texts");
    cmd->add_option("FILE", args->file, "Preset file (*.aex)")->required();
    cmd->add_flag("--json", args->json, "Print one JSON object {\"header\", \"image\"}");
    cmd->callback([args] { RunShow(*args); });
}

}  // namespace kdsp::cli
