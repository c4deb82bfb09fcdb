// One repaint's worth of chart math: every band and filter of a page at the 362 chart
// frequencies, with nothing cached between repaints.
#include <benchmark/benchmark.h>

#include <array>

#include "core/filter_math.h"
#include "core/parameter_image.h"

namespace kdsp {
namespace {

// The Mic page with every band boosted or cut (a flat band would cost nothing).
ParameterImage MicPageImage(uint8_t hpfType, uint8_t hpfSlope) {
    ParameterImage image = DefaultImage();
    const EqualizerRange& mic = EqualizerOf(Page::MicEq);
    for (std::size_t i = 0; i < mic.bandCount; ++i) {
        EqBand band = Band(image, mic.firstBand + i);
        band.Gain = static_cast<int16_t>(i % 2 ? -60 - 10 * i : 40 + 5 * i);
        WriteEqBand(image, BandOffset(mic.firstBand + i), band);
    }
    WriteFilter(image, offset::MicHpf, Filter{60, hpfType, kFilterHighPass, hpfSlope, 1});
    return image;
}

std::array<float, kChartPointCount> MicPageChart(const ParameterImage& image) {
    std::array<float, kChartPointCount> sum{};
    const EqualizerRange& mic = EqualizerOf(Page::MicEq);
    for (std::size_t i = 0; i < mic.bandCount; ++i) {
        const Biquad q = BandCoefficients(Band(image, mic.firstBand + i));
        const auto curve = ResponseCurveDb(std::span<const Biquad>(&q, 1));
        for (std::size_t k = 0; k < kChartPointCount; ++k) sum[k] += curve[k];
    }
    const FilterCascade hpf = FilterSections(ReadFilter(image, offset::MicHpf));
    const auto curve = ResponseCurveDb(hpf.view());
    for (std::size_t k = 0; k < kChartPointCount; ++k) sum[k] += curve[k];
    return sum;
}

void BM_MicPageChart(benchmark::State& state) {
    const ParameterImage image =
        MicPageImage(static_cast<uint8_t>(state.range(0)), static_cast<uint8_t>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(MicPageChart(image));
}
// Default Mic high-pass (Butterworth 12 dB), and the costliest cascade (Bessel 48 dB).
BENCHMARK(BM_MicPageChart)
    ->Args({kFilterButterworth, 0})
    ->Args({kFilterBessel, kSlope48})
    ->Unit(benchmark::kMicrosecond);

void BM_FilterSections(benchmark::State& state) {
    const Filter f{250, kFilterBessel, kFilterLowPass, kSlope48, 1};
    for (auto _ : state) benchmark::DoNotOptimize(FilterSections(f));
}
BENCHMARK(BM_FilterSections);

}  // namespace
}  // namespace kdsp
