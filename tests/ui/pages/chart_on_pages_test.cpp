// The response chart as the pages draw it, every band and filter of the image at an extreme
// of its range and the first filter selected (its area filled): nothing of a curve or a fill
// shows outside the plot, on any page and at either pixel density. The strips around the plot (labels, margins) must be pixel for pixel
// those of a page whose curves all lie flat.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <array>

#include "core/parameter_image.h"
#include "core/value_scales.h"
#include "editor_rig.h"
#include "ui/controls/response_chart_style.h"
#include "ui/layout/page_layout.h"

namespace kdsp {
namespace {

namespace style = chart_style;

// Every band flat, every filter switched off (its flat setting) or, with `extreme`, every
// band at the top or bottom of its gain range with its narrowest width and every filter at
// one end of the frequency scale with its steepest slope.
void SetEverything(ParameterImage& image, bool extreme, bool lowEnd) {
    for (std::size_t b = 0; b < kBandCount; ++b) {
        EqBand band = Band(image, b);
        band.Gain = extreme ? (b % 2 ? kGainMin : kGainMax) : 0;
        band.QIndex = 0;
        band.BandType = static_cast<uint8_t>(b % 3);
        band.BandOn = kBandActive;
        WriteEqBand(image, BandOffset(b), band);
    }
    for (std::size_t f = 0; f < kFilterCount; ++f) {
        Filter filter = FilterAt(image, f);
        const bool highPass = filter.FilterKind == kFilterHighPass;
        if (!extreme)
            filter.FreqIndex = highPass ? kHighPassOffIndex : kLowPassOffIndex;
        else
            filter.FreqIndex = lowEnd ? (highPass ? 1 : 0) : kFreqIndexCount - 1;
        filter.Slope = 3;
        WriteFilter(image, FilterOffset(f), filter);
    }
}

// The page pixels of the chart that lie outside its plot, each as its colour.
std::vector<QRgb> AroundThePlot(const QImage& page, const layout::Rect& chart, int ratio) {
    const QRect plot(chart.x + style::kPlotLeft, chart.y + style::kPlotTop,
                     chart.w - style::kPlotRightMargin, chart.h - style::kPlotBottomMargin);
    // The plot's border stroke reaches one pixel beyond it on each side.
    const QRect inner = plot.adjusted(-1, -1, 1, 1);
    std::vector<QRgb> pixels;
    const QRect area = QRect(chart.x, chart.y, chart.w, chart.h) &
                       QRect(QPoint(0, 0), page.deviceIndependentSize().toSize());
    for (int y = area.top() * ratio; y <= area.bottom() * ratio + ratio - 1; ++y)
        for (int x = area.left() * ratio; x <= area.right() * ratio + ratio - 1; ++x)
            if (!inner.contains(x / ratio, y / ratio)) pixels.push_back(page.pixel(x, y));
    return pixels;
}

TEST(ChartOnPages, NoCurveOrFillShowsOutsideThePlot) {
    test::EditorRig rig({}, false);
    ParameterImage& image = rig.context.image();
    for (const int ratio : {1, 2}) {
        for (const Page form : kModulePages) {
            ModulePageFrame& page = rig.module(form);
            const layout::Rect chart = page.layout().chart;
            SetEverything(image, false, false);
            rig.context.reloadAllPages();
            const std::vector<QRgb> flat = AroundThePlot(page.RenderPage(ratio), chart, ratio);
            for (const bool lowEnd : {true, false}) {
                SetEverything(image, true, lowEnd);
                rig.context.reloadAllPages();
                if (lowEnd) {
                    // The first filter's square sits at the plot's left margin: pressed, the
                    // filter is selected and its area below the curve filled.
                    (void)page.RenderPage(ratio);
                    const int plotHeight = chart.h - style::kPlotBottomMargin;
                    const int x = chart.x + style::kPlotLeft + style::kMarkerMargin;
                    const int y = chart.y + (plotHeight + 2 * style::kPlotTop) / 3;
                    page.FormMouseDown(Qt::LeftButton, x, y);
                    page.FormMouseUp(Qt::LeftButton, x, y);
                }
                const std::vector<QRgb> extreme =
                    AroundThePlot(page.RenderPage(ratio), chart, ratio);
                ASSERT_EQ(flat.size(), extreme.size());
                std::size_t differing = 0;
                for (std::size_t i = 0; i < flat.size(); ++i) differing += flat[i] != extreme[i];
                EXPECT_EQ(differing, 0u) << PageTitle(form) << " ratio " << ratio
                                         << (lowEnd ? " filters at the low end" : " at the top");
            }
        }
    }
}

}  // namespace
}  // namespace kdsp
