// The pages as the editor builds them, offscreen, without a processor: the cost of drawing
// a page against the cost of copying its bare background, all in one run so the ratios
// between them can be read off directly.
//
// The busy Mic page has all 15 bands boosted or cut and its high-pass filter on: the most a
// page ever draws.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <optional>

#include "bench/bench_application.h"
#include "bench/editor_stubs.h"
#include "bench/ui/busy_mic.h"
#include "device/virtual_bus.h"
#include "editor/editor_program.h"
#include "ui/pages/equalizer_pages.h"
#include "ui/pages/main_page.h"
#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {
namespace {

// The editor's windows over an unplugged virtual processor, the transmit timer stopped.
struct Editor {
    Editor() : program(prompter, dialogs) {
        bench::Application();
        auto bus = std::make_unique<VirtualBus>();
        bus->Unplug();
        program.Create({std::move(bus), dir.filePath(QStringLiteral("kdsp-edit.ini")), nullptr});
        program.context().scheduler().stop();
        bench::MakeMicBusy(program.context().image());
        program.context().reloadAllPages();
    }
    ~Editor() { program.context().scheduler().stop(); }
    TForm1& main() { return static_cast<TForm1&>(program.mainWindow()); }
    TForm2& mic() {
        for (QWidget* w : program.windows())
            if (auto* page = dynamic_cast<TForm2*>(w)) return *page;
        std::abort();
    }

    QTemporaryDir dir;
    bench::NoPrompter prompter;
    bench::NoDialogs dialogs;
    EditorProgram program;
};

Editor& TheEditor() {
    static Editor* editor = new Editor;  // never destroyed, like the application object
    return *editor;
}

qreal RatioOf(const benchmark::State& state) {
    return static_cast<qreal>(state.range(0));
}

// What every repaint starts with: the background, already at the surface's pixels, copied
// onto the page surface.
void BM_BackgroundBlit(benchmark::State& state) {
    Editor& editor = TheEditor();
    const qreal ratio = RatioOf(state);
    static const SkinPictures pictures = SkinPictures::loadBuiltIn();
    const QImage* picture = pictures.picture(kPicMicEqualizerBackground);
    if (!picture) {
        state.SkipWithError("no background picture");
        return;
    }
    const QSize device(std::ceil(picture->width() * ratio), std::ceil(picture->height() * ratio));
    QImage background =
        picture->scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    background.setDevicePixelRatio(ratio);
    QImage surface(device, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    (void)editor;
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), background);
        painter.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_BackgroundBlit)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The whole page surface drawn from nothing, every control and the chart, as an expose or
// a reload repaints it: the chart's curves and layers are kept while their records are what
// they were computed from.
void BM_MicPageFullRepaint(benchmark::State& state) {
    TForm2& page = TheEditor().mic();
    const qreal ratio = RatioOf(state);
    page.ComposeSurface(ratio);  // the background prepared at this ratio, as after a show
    for (auto _ : state) {
        const QImage& frame = page.ComposeSurface(ratio);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_MicPageFullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same with nothing of the chart kept: the first paint after a new image, every curve
// computed and every layer drawn.
void BM_MicPageColdRepaint(benchmark::State& state) {
    TForm2& page = TheEditor().mic();
    const qreal ratio = RatioOf(state);
    page.ComposeSurface(ratio);
    for (auto _ : state) {
        page.chart.DropCaches();
        const QImage& frame = page.ComposeSurface(ratio);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_MicPageColdRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One move of a band-marker drag: the page's handler, the record and the band's controls
// updated, the curves recomputed and the page surface brought up to date. The pointer goes
// back and forth between two places, so every step changes the band.
void BM_MicChartDragStep(benchmark::State& state) {
    TForm2& page = TheEditor().mic();
    const qreal ratio = RatioOf(state);
    page.ComposeSurface(ratio);  // places the markers
    constexpr std::size_t kBand = 7;
    const CChart& chart = page.chart;
    const int x = chart.x + chart.bandDots[kBand].x;
    const int y = chart.y + chart.bandDots[kBand].y;
    page.FormMouseDown(Qt::LeftButton, x, y);
    if (chart.selectedBand != static_cast<int>(kBand)) {
        state.SkipWithError("the band marker was not taken");
        return;
    }
    page.ComposeChanged(ratio);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 2) ? 12 : -12;
        page.FormMouseMove(x + 3 * d, y + d);
        const QImage& frame = page.ComposeChanged(ratio);
        benchmark::DoNotOptimize(frame.constBits());
    }
    page.FormMouseUp(Qt::LeftButton, x, y);
}
BENCHMARK(BM_MicChartDragStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_MainPageFullRepaint(benchmark::State& state) {
    TForm1& page = TheEditor().main();
    const qreal ratio = RatioOf(state);
    page.ComposeSurface(ratio);
    for (auto _ : state) {
        const QImage& frame = page.ComposeSurface(ratio);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_MainPageFullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kdsp
