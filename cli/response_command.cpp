/*
 * Computes the response chart of one page from a preset file and prints it as a tab-separated
 * table. Parsing checks the frequencies and fills the arguments, then the callback runs
 * RunResponse, which loads the preset, turns the page's equalizer bands and filters into curves of
 * biquad sections, and prints one row per frequency. Each row ends with the sum of the curves that
 * count towards it.
 */
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/chart_page_option.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/preset_io.h"
#include "cli/response_pages.h"
#include "core/filter_math.h"
#include "core/value_scales.h"

namespace kdsp::cli {

namespace {

// Frequencies a response is asked for. Above half the sample rate the response only mirrors
// what lies below; at half the sample rate a low-pass, and at 0 Hz a high-pass, has its zero,
// and so close to either one (the frequency is taken in single precision) the response is
// minus infinity dB, no number.
constexpr double kLowestHz = 1.0;
constexpr double kHighestHz = kSampleRateHz / 2 - 1.0;

struct ResponseArgs {
    std::string file;
    std::string page;
    std::vector<double> hz;
};

// One column of the table. With summed false the curve is still printed but left out of the sum,
// as for a band that is switched off.
struct Curve {
    std::string title;
    std::vector<Biquad> sections;
    bool summed;
};

// The order of this vector is the order of the columns in both the title row and the number rows:
// the bands, then hpf, then lpf.
std::vector<Curve> PageCurves(const ParameterImage& image, const ResponsePage& page) {
    std::vector<Curve> curves;
    const EqualizerRange& eq = EqualizerOf(page.eq);
    for (std::size_t b = 0; b < eq.bandCount; ++b) {
        const EqBand band = Band(image, eq.bandIndex(b));
        curves.push_back(
            {"band" + std::to_string(b + 1), {BandCoefficients(band)}, band.BandOn == kBandActive});
    }
    const auto addFilter = [&](const char* title, std::optional<std::size_t> index) {
        // A page without this filter gets no column at all, rather than one of zeros.
        if (!index) return;
        const FilterCascade cascade = FilterSections(FilterAt(image, *index));
        const auto view = cascade.view();
        // The sections are copied into the curve, as cascade ends with this call.
        curves.push_back({title, {view.begin(), view.end()}, true});
    };
    addFilter("hpf", page.hpf);
    addFilter("lpf", page.lpf);
    return curves;
}

// Given frequencies keep their order and their duplicates, one row each, and are narrowed to
// single precision.
std::vector<float> Frequencies(const std::vector<double>& given) {
    if (given.empty()) {
        const auto& chart = ChartFrequencies();
        return {chart.begin(), chart.end()};
    }
    return {given.begin(), given.end()};
}

// Four decimals, and never "-0.0000".
void PrintDb(double db) {
    // 0.00005 is half of the last printed decimal: -0.00003 would round to "-0.0000", so it is
    // made a plain zero first.
    if (std::fabs(db) < 0.00005) db = 0.0;
    std::printf("\t%.4f", db);
}

void RunResponse(const ResponseArgs& args) {
    const ResponsePage* page = FindResponsePage(args.page);
    const PresetFile preset = LoadPreset(args.file);
    const std::vector<Curve> curves = PageCurves(preset.image, *page);
    std::printf("hz");
    for (const Curve& curve : curves) std::printf("\t%s", curve.title.c_str());
    std::printf("\tsum\n");
    for (float hz : Frequencies(args.hz)) {
        std::printf("%.3f", hz);
        double sum = 0.0;
        for (const Curve& curve : curves) {
            const double db = ResponseDb(curve.sections, hz);
            // Decibels add where gains in series multiply. An active band at 3 dB and an inactive
            // one at -2 dB give a sum of 3.
            if (curve.summed) sum += db;
            PrintDb(db);
        }
        PrintDb(sum);
        std::printf("\n");
    }
}

CLI::Validator FrequencyCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double hz = 0.0;
            // The range is tested as "not inside" so that NaN, which fails each comparison, is
            // refused too.
            if (!CLI::detail::lexical_cast(text, hz) || !(hz >= kLowestHz && hz <= kHighestHz)) {
                return text + " is not a frequency from " +
                       std::to_string(static_cast<int>(kLowestHz)) + " to " +
                       std::to_string(static_cast<int>(kHighestHz)) + " Hz";
            }
            // An empty string tells CLI11 that the value passed.
            return {};
        },
        "HZ");
}

}  // namespace

void AddResponseCommand(CLI::App& app) {
    auto args = std::make_shared<ResponseArgs>();
    CLI::App* cmd = app.add_subcommand(
        "response", "Print the curves of a page's response chart in dB, tab-separated");
    cmd->add_option("FILE", args->file, "Preset file (*.aex); - reads standard input")->required();
    cmd->add_option("PAGE", args->page, "Page whose chart to compute")
        ->required()
        ->transform(ChartPageOption());
    // Each --hz takes a single value, so a FILE or PAGE that follows it is not taken for another
    // frequency.
    cmd->add_option("--hz", args->hz, "Frequency in Hz instead of the chart's 362 (repeatable)")
        ->allow_extra_args(false)
        ->check(FrequencyCheck());
    // The lambda shares ownership of the arguments, which must outlive this function: parsing
    // fills them and runs the callback later.
    cmd->callback([args] { RunResponse(*args); });
}

}  // namespace kdsp::cli
