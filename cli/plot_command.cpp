// kdsp plot: a page's response chart as a PNG or SVG picture, drawn by the editor's own
// chart code offscreen.
#include "cli/plot_command.h"

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/chart_page_option.h"
#include "cli/cli_error.h"
#include "cli/preset_io.h"
#include "ui/controls/chart_picture.h"

namespace kdsp::cli {
namespace {

struct PlotArgs {
    std::string file;
    std::string page;
    std::string output;
    int width = 1000;
    int height = 250;
    std::string compare;
};

QString FileLabel(const std::string& file) {
    return QString::fromStdString(std::filesystem::path(file).filename().string());
}

void RunPlot(const PlotArgs& args) {
    const PresetFile preset = LoadPreset(args.file);
    std::optional<PresetFile> other;
    if (!args.compare.empty()) other = LoadPreset(args.compare);
    // Drawing text needs the GUI application object; no window is ever shown, so no
    // display is needed either.
    static std::array<char, 5> name{"kdsp"};
    static std::array<char, 10> option{"-platform"};
    static std::array<char, 10> platform{"offscreen"};
    std::array<char*, 4> argv{name.data(), option.data(), platform.data(), nullptr};
    int argc = 3;
    // Qt's notes about the session (no runtime folder and the like) are not the tool's
    // output: stderr carries one line, and only on failure.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtFatalMsg) std::abort();
    });
    QGuiApplication application(argc, argv.data());
    ChartPicture picture;
    picture.image = &preset.image;
    picture.page = eq::FindEqPage(args.page);
    picture.width = args.width;
    picture.height = args.height;
    picture.label = FileLabel(args.file);
    if (other) {
        picture.compare = &other->image;
        picture.compareLabel = FileLabel(args.compare);
    }
    if (const auto error = WriteChartPicture(QString::fromStdString(args.output), picture))
        throw CliError(kExitBadInput, *error);
}

}  // namespace

void AddPlotCommand(CLI::App& app) {
    auto args = std::make_shared<PlotArgs>();
    CLI::App* cmd = app.add_subcommand(
        "plot", "Draw a page's response chart into a PNG or SVG picture, as the editor shows it");
    cmd->add_option("FILE", args->file, "Preset file (*.aex)")->required();
    cmd->add_option("PAGE", args->page, "Page whose chart to draw")
        ->required()
        ->transform(ChartPageOption());
    cmd->add_option("-o,--output", args->output, "Picture to write: OUT.png or OUT.svg")
        ->required()
        ->type_name("OUT.png|OUT.svg");
    cmd->add_option("--width", args->width, "Width in pixels")
        ->capture_default_str()
        ->check(CLI::Range(kChartPictureMinWidth, kChartPictureMaxSide));
    cmd->add_option("--height", args->height, "Height in pixels")
        ->capture_default_str()
        ->check(CLI::Range(kChartPictureMinHeight, kChartPictureMaxSide));
    cmd->add_option("--compare", args->compare,
                    "Draw this preset's sum curve over the chart, with a legend")
        ->type_name("OTHER.aex");
    cmd->callback([args] { RunPlot(*args); });
}

}  // namespace kdsp::cli
