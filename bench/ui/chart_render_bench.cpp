// One repaint of the Mic page's response chart: 15 bands and the HPF evaluated at the 362
// chart frequencies, filled, summed and drawn. The page repaints on every mouse move and
// the chart caches nothing, so this is the chart's share of one move.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/parameter_image.h"
#include "core/value_scales.h"
#include "ui/controls/response_chart.h"

namespace kdsp {
namespace {

QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kdsp_chart_render_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every band active and boosted or cut (a flat band still costs its curve), HPF at 60 Hz.
ParameterImage MicImage(uint8_t slope) {
    ParameterImage image = DefaultImage();
    const EqualizerRange& mic = EqualizerOf(Equalizer::Mic);
    for (std::size_t i = 0; i < mic.bandCount; ++i) {
        EqBand band = Band(image, mic.firstBand + i);
        band.Gain = static_cast<int16_t>(i % 2 ? -60 - 10 * i : 40 + 5 * i);
        band.FreqIndex = static_cast<uint16_t>(20 + 22 * i);
        band.BandOn = kBandActive;
        WriteEqBand(image, BandOffset(mic.firstBand + i), band);
    }
    WriteFilter(image, offset::MicHpf, Filter{60, kFilterButterworth, kFilterHighPass, slope, 0});
    return image;
}

void BM_MicChartRepaint(benchmark::State& state) {
    App();
    ParameterImage image = MicImage(static_cast<uint8_t>(state.range(0)));
    CChart chart;
    chart.SetRect(0, 350, 1000, 250);
    chart.BindBands(&image.bytes[offset::MicEq], 15);
    chart.BindFilter(0, &image.bytes[offset::MicHpf]);
    chart.showMask = BandMask(image, EqualizerOf(Equalizer::Mic)) | CChart::kFirstFilterBit;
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
