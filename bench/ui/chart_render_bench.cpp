// One repaint of the Mic page's response chart with nothing changed since the last one: the
// cached layers composed, the selected band's fill, the sum and the markers drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/parameter_image.h"
#include "core/value_scales.h"
#include "bench/bench_application.h"
#include "bench/ui/busy_mic.h"
#include "ui/controls/response_chart.h"

namespace kdsp {
namespace {


void BM_MicChartRepaint(benchmark::State& state) {
    bench::Application();
    ParameterImage image = DefaultImage();
    bench::MakeMicBusy(image, static_cast<uint8_t>(state.range(0)));
    CChart chart;
    chart.SetRect(0, 350, 1000, 250);
    chart.BindBands(&image.bytes[offset::MicEq], 15);
    chart.BindFilter(0, &image.bytes[offset::MicHpf]);
    chart.showMask = BandMask(image, EqualizerOf(Page::MicEq)) | CChart::kFirstFilterBit;
    chart.selectedBand = 7;
    QImage page(1000, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&page);
        chart.Paint(p);
        benchmark::DoNotOptimize(page.constBits());
    }
}
// Slope 1 (two sections) and slope 3 (four sections).
BENCHMARK(BM_MicChartRepaint)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kdsp
