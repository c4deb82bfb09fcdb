// kdsp eq import / export: an equalizer page and the filter text of measurement programs.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_page_option.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/preset_io.h"
#include "core/preset_file.h"
#include "eq/eq_export.h"
#include "eq/eq_import.h"
#include "eq/fit_report.h"

namespace kdsp::cli {
namespace {

// Filter texts are a few kilobytes; anything past this is not one.
constexpr std::size_t kTextLimit = 1024 * 1024;

// Shared by both subcommands: text, bands and keepOtherBands are set by import alone, output by
// export alone.
struct EqArgs {
    std::string file;
    std::string page;
    std::string text;
    std::string bands;
    bool keepOtherBands = false;
    std::string output;
};

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file);
    // One byte more than the limit is asked for, to tell a full-size text from a longer one:
    // 1048576 bytes pass, while 1048577 fill the buffer and are refused below.
    std::string text(kTextLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits on every normal read, so only the
    // bad bit counts as an error. The resize then cuts the unused zero bytes.
    if (in.bad()) throw CliError(kExitBadInput, std::string(kCantReadPrefix) + file);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kTextLimit) throw FileError(file, "too large for a filter text");
    return text;
}

// "FIRST..LAST", 1-based.
eq::ImportOptions BandOptions(const EqArgs& args) {
    eq::ImportOptions options;
    options.keepOtherBands = args.keepOtherBands;
    if (args.bands.empty()) return options;
    const std::size_t dots = args.bands.find("..");
    // For "2..4", dots is 1, "2" uses one character and "4" is the rest. "2x..4" fails because
    // stoi uses one character where dots is 2. Exceptions from stoi for missing digits or huge
    // numbers end in the same message.
    try {
        if (dots == std::string::npos) throw std::invalid_argument("no ..");
        std::size_t used = 0;
        options.firstBand = std::stoi(args.bands.substr(0, dots), &used);
        if (used != dots) throw std::invalid_argument("first");
        const std::string last = args.bands.substr(dots + 2);
        options.lastBand = std::stoi(last, &used);
        // The upper end is not checked here because it depends on the page: "1..9" can pass this
        // function and is judged by ResolveBands in RunImport.
        if (used != last.size() || options.lastBand < 1) throw std::invalid_argument("last");
    } catch (const std::exception&) {
        throw CliError(kExitBadInput, "--bands " + args.bands + " is not FIRST..LAST (1..5)");
    }
    return options;
}

// Call this only after a successful parse, since the lookup result is dereferenced without a test.
const eq::EqPage& PageOf(const EqArgs& args) {
    // The option's check lets only page names through.
    return *eq::FindEqPage(args.page);
}

void RunImport(const EqArgs& args) {
    const eq::ImportOptions options = BandOptions(args);
    // Checked before either file is read, so a wrong band range is reported first.
    if (!eq::ResolveBands(PageOf(args), options)) {
        const std::size_t count = EqualizerOf(PageOf(args).eq).bandCount;
        throw CliError(kExitBadInput, "--bands " + args.bands + ": " +
                                          std::string(PageTitle(PageOf(args).page)) +
                                          " has bands 1 to " + std::to_string(count));
    }
    PresetFile preset = LoadPreset(args.file);
    const eq::EqText text = eq::ParseEqText(ReadText(args.text));
    const eq::ImportResult result = eq::ImportEq(preset.image, PageOf(args), text, options);
    // A refusal throws before SavePreset, so the preset file keeps its old content.
    if (result.refusal) throw FileError(args.text, *result.refusal);
    const std::string report = eq::FitReportText(result.report, text, args.text);
    // Only the image is replaced; whatever else LoadPreset put in the PresetFile goes back with
    // it.
    preset.image = result.image;
    SavePreset(args.file, preset);
    // Printed last, so a report on standard output means the preset has been saved.
    std::fputs(report.c_str(), stdout);
}

void RunExport(const EqArgs& args) {
    const PresetFile preset = LoadPreset(args.file);
    const std::string text = eq::ExportEq(preset.image, PageOf(args));
    if (args.output.empty()) {
        std::fputs(text.c_str(), stdout);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // ReplaceFile returns its failure instead of throwing, so it is turned into the command's
    // error here.
    const PresetWriteResult written = ReplaceFile(args.output, {bytes, text.size()});
    if (!written.ok) throw CliError(kExitBadInput, written.error);
}

void AddPageArguments(CLI::App& cmd, EqArgs& args) {
    cmd.add_option("FILE", args.file, "Preset file (*.aex)")->required();
    // The transform may rewrite the word typed, and PageOf looks up the rewritten text.
    cmd.add_option("PAGE", args.page, "Equalizer page")
        ->required()
        ->transform(ChartPageOption());
}

}  // namespace

void AddEqCommand(CLI::App& app) {
    CLI::App* eqCmd = app.add_subcommand(
        "eq", "Exchange a page's equalizer with the filter text of EQ and measurement programs");
    // Exactly one of import and export must follow; "eq" alone is a usage error.
    eqCmd->require_subcommand(1);

    // Each subcommand has its own EqArgs, so their options never write to the same fields.
    // AddPageArguments binds references into the object, and the copy held by the callback keeps
    // it alive until the parse.
    auto importArgs = std::make_shared<EqArgs>();
    CLI::App* import = eqCmd->add_subcommand(
        "import", "Set a page's bands from a filter text and print how closely they follow it");
    AddPageArguments(*import, *importArgs);
    import->add_option("EQ", importArgs->text, "Filter text (Filter 1: ON PK Fc 63 Hz ...)")
        ->required();
    import
        ->add_option("--bands", importArgs->bands,
                     "Fill only bands FIRST..LAST; the other bands stay as they are")
        ->type_name("FIRST..LAST");
    import->add_flag("--keep-other-bands", importArgs->keepOtherBands,
                     "Bands no filter takes keep their gain (otherwise they go to 0 dB)");
    import->callback([importArgs] { RunImport(*importArgs);
});

auto exportArgs = std::make_shared<EqArgs>();
CLI::App* exportCmd =
    eqCmd->add_subcommand("export", "Print a page's bands and filters as filter text");
AddPageArguments(*exportCmd, *exportArgs);
// Left out, output stays empty, which RunExport takes as standard output.
exportCmd->add_option("-o,--output", exportArgs->output, "Write the text to this file")
    ->type_name("EQ.txt");
exportCmd->callback([exportArgs] { RunExport(*exportArgs); });
}  // namespace kdsp::cli

}  // namespace kdsp::cli
