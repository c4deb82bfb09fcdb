// What the chart draws where: curves and fills inside the plot, labels and markers inside
// the chart, no marker hidden under another, and a chart repainted from its caches after
// any change equal to one drawn from nothing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "control_test_support.h"
#include "core/value_scales.h"
#include "ui/controls/response_chart.h"
#include "ui/controls/response_chart_style.h"

namespace kdsp {
namespace {

// Page position of the chart. Markers, labels and PlotRect are chart-local, while presses and
// image pixels use page coordinates, so the tests add these two.
constexpr int kChartX = 0, kChartY = 350;
const uint16_t kIndex250Hz = static_cast<uint16_t>(HzToFreqIndex(250.0f));
const uint16_t kIndex16kHz = static_cast<uint16_t>(HzToFreqIndex(16000.0f));

// A 15-band chart with a high-pass (the Mic HPF record) and a low-pass (the Echo LPF).
struct ChartDrawing : ::testing::Test {
    ParameterImage image = DefaultImage();
    CChart chart;

    void SetUp() override {
        test::EnsureApplication();
        // Flat bands 22 frequency steps apart, from index 20 for the first to 328 for the
        // fifteenth.
        for (std::size_t b = 0; b < 15; ++b)
            SetBand(b, {0, static_cast<uint16_t>(20 + 22 * b), 19, kBandPeak, kBandActive, 0});
        SetFilter(0, {kHighPassOffIndex, kFilterButterworth, kFilterHighPass, 1, 0});
        SetFilter(1, {kLowPassOffIndex, kFilterButterworth, kFilterLowPass, 1, 0});
        Bind(chart);
    }
    // Hands the chart addresses inside the image, so a later SetBand or SetFilter needs no new
    // binding: the next Paint has to show the changed record. A second chart bound here shares the
    // same records.
    void Bind(CChart& c) {
        c.SetRect(kChartX, kChartY, 1000, 250);
        c.BindBands(&image.bytes[BandOffset(0)], 15);
        c.BindFilter(0, &image.bytes[FilterOffset(filter_index::MicHpf)]);
        c.BindFilter(1, &image.bytes[FilterOffset(filter_index::EchoLpf)]);
    }
    void SetBand(std::size_t b, const EqBand& band) { WriteEqBand(image, BandOffset(b), band); }
    void SetFilter(int which, const Filter& f) {
        WriteFilter(image, FilterOffset(which == 0 ? filter_index::MicHpf : filter_index::EchoLpf),
                    f);
    }
    // Renders on a black page whose pixel count follows the ratio: 2.0 gives 2000 x 1200 device
    // pixels while painter coordinates stay the same. Painting also lays out the marker positions
    // that the tests read afterwards.
    static QImage Paint(CChart& c, uint32_t mask, qreal ratio = 1.0) {
        c.showMask = mask;
        QImage page(qRound(1000 * ratio), qRound(600 * ratio), QImage::Format_ARGB32_Premultiplied);
        page.setDevicePixelRatio(ratio);
        page.fill(Qt::black);
        QPainter p(&page);
        c.Paint(p);
        return page;
    }
    static constexpr uint32_t kAll = 0x7FFFu | CChart::kFirstFilterBit | CChart::kSecondFilterBit;
    QRect PlotOnPage() const { return chart.PlotRect().translated(kChartX, kChartY); }
};

// Every band and filter at an extreme, each filter in turn selected (its fill shown): the
// pixels outside the plot are those of the bare grid.
TEST_F(ChartDrawing, CurvesAndFillsStayInsideThePlot) {
    // A mask of 0 shows no band and no filter, which makes this the reference for the area around
    // the plot.
    const QImage grid = Paint(chart, 0);
    struct Case {
        const char* what;
        int16_t gain;
        uint8_t type;
        Filter hpf, lpf;
        int selectedFilter;
    };
    const Case cases[] = {
        {"cuts, HPF off and selected",
         -240,
         kBandPeak,
         {kHighPassOffIndex, kFilterButterworth, kFilterHighPass, 1, 0},
         {200, kFilterLinkwitzRiley, kFilterLowPass, 2, 0},
         0},
        {"boosts, LPF near the top and selected",
         120,
         kBandLowShelf,
         {300, kFilterBessel, kFilterHighPass, 3, 0},
         {358, kFilterButterworth, kFilterLowPass, 3, 0},
         1},
        {"high shelves, steep LPF low down and selected",
         -240,
         kBandHighShelf,
         {10, kFilterButterworth, kFilterHighPass, 0, 0},
         {5, kFilterLinkwitzRiley, kFilterLowPass, 3, 0},
         1},
    };
    for (const Case& c : cases) {
        // Gains are in tenths of a dB, so -240 is -24.0 dB. The step of 24 spreads the bands from
        // index 0 to 336.
        for (std::size_t b = 0; b < 15; ++b)
            SetBand(b, {c.gain, static_cast<uint16_t>(24 * b), 0, c.type, kBandActive, 0});
        SetFilter(0, c.hpf);
        SetFilter(1, c.lpf);
        // Set before Paint and without a press, as the fill depends on the selection at painting
        // time.
        chart.selectedFilter = c.selectedFilter;
        const QImage drawn = Paint(chart, kAll);
        const QRect plot = PlotOnPage();
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!plot.contains(x, y) && drawn.pixel(x, y) != grid.pixel(x, y)) ++outside;
        EXPECT_EQ(outside, 0) << c.what;
    }
}

TEST_F(ChartDrawing, EveryLabelLiesInsideTheChart) {
    const QImage drawn = Paint(chart, 0);
    const QRect surface(0, 0, chart.w, chart.h);
    const std::vector<CChart::Label> labels = chart.Labels();
    // Stops the test on a mismatch, because index 10 is read below.
    ASSERT_EQ(labels.size(), 17u);
    for (const CChart::Label& label : labels)
        EXPECT_TRUE(surface.contains(label.box)) << label.text.toStdString();
    // "12dB" at the top: its first row of pixels is drawn, not cut off.
    const QRect top = labels[10].box.translated(kChartX, kChartY);
    ASSERT_EQ(labels[10].text, QStringLiteral("12dB"));
    int lit = 0;
    for (int y = top.top(); y <= top.bottom(); ++y)
        for (int x = top.left(); x <= top.right(); ++x)
            if (qGray(drawn.pixel(x, y)) > 128) ++lit;
    EXPECT_GT(lit, 10);
}

// Pixels of the band's own colour inside its dot: some of it shows.
int VisibleDotPixels(const QImage& page, const CChart& chart, std::size_t band) {
    // The opaque alpha byte is added because page.pixel returns it for an opaque page. Exact
    // equality leaves out blended edge pixels and those covered by another marker.
    const QRgb colour = chart_style::kBandColours[band] | 0xFF000000u;
    const CChart::Marker m = chart.bandDots[band];
    int seen = 0;
    for (int dy = -chart_style::kDotRadius; dy <= chart_style::kDotRadius; ++dy)
        for (int dx = -chart_style::kDotRadius; dx <= chart_style::kDotRadius; ++dx)
            if (page.pixel(kChartX + m.x + dx, kChartY + m.y + dy) == colour) ++seen;
    return seen;
}

TEST_F(ChartDrawing, MarkersLieInsideThePlotAndNoneHidesAnother) {
    // Two bands on one spot, one at each corner of the plot, one under the LPF square.
    SetBand(13, {0, kIndex16kHz, 19, kBandPeak, kBandActive, 0});
    // Same index and gain as the band before, so the two dots would coincide unless one is moved
    // aside.
    SetBand(14, {0, kIndex16kHz, 19, kBandPeak, kBandActive, 0});
    SetBand(0, {120, 0, 19, kBandPeak, kBandActive, 0});
    SetBand(1, {-240, 0, 19, kBandPeak, kBandActive, 0});
    SetBand(2, {120, kFreqIndexMax, 19, kBandPeak, kBandActive, 0});
    SetBand(3, {0, kIndex250Hz, 19, kBandPeak, kBandActive, 0});
    SetFilter(1, {kIndex250Hz, kFilterButterworth, kFilterLowPass, 1, 0});
    // No band held, then either one of the coinciding pair. The selection has to be set before
    // Paint, which lays out bandDots.
    for (const int selected : {-1, 14, 13}) {
        chart.selectedBand = selected;
        const QImage drawn = Paint(chart, kAll);
        const QRect plot = chart.PlotRect();
        const int r = chart_style::kDotRadius;
        for (std::size_t b = 0; b < 15; ++b) {
            const CChart::Marker m = chart.bandDots[b];
            // The dot with one spare pixel around it: from -r - 1 to r + 1 makes 2r + 3 pixels.
            EXPECT_TRUE(plot.contains(QRect(m.x - r - 1, m.y - r - 1, 2 * r + 3, 2 * r + 3)))
                << "band " << b + 1;
            EXPECT_GT(VisibleDotPixels(drawn, chart, b), 20) << "band " << b + 1;
        }
        for (const CChart::Marker& m : chart.filterSquares)
            EXPECT_TRUE(plot.contains(QRect(m.x - 9, m.y - 9, 19, 19)));
        // bandMarkers holds the position given by the record, bandDots the place where the dot is
        // drawn once coinciding ones are separated. For the held band the two columns must agree;
        // -1 has no entry to look up.
        if (selected >= 0) {
            EXPECT_EQ(chart.bandDots[static_cast<std::size_t>(selected)].x,
                      chart.bandMarkers[static_cast<std::size_t>(selected)].x)
                << "the held band stays where it is";
        }
    }
}

// The marker the user sees on top is the one a press takes.
TEST_F(ChartDrawing, APressTakesTheMarkerDrawnOnTop) {
    SetBand(13, {0, kIndex16kHz, 19, kBandPeak, kBandActive, 0});
    SetBand(14, {0, kIndex16kHz, 19, kBandPeak, kBandActive, 0});
    Paint(chart, kAll);
    const CChart::Marker m14 = chart.bandDots[13], m15 = chart.bandDots[14];
    // With equal columns the press below could not tell the two bands apart.
    ASSERT_NE(m14.x, m15.x);
    ASSERT_TRUE(chart.MouseDown(kChartX + m15.x, kChartY + m15.y));
    EXPECT_EQ(chart.selectedBand, 14);
    chart.MouseUp();
    Paint(chart, kAll);  // band 15 now keeps its place and band 14 moves aside
    // Read from the chart again, since m14 dates from the layout before band 15 was selected.
    ASSERT_TRUE(chart.MouseDown(kChartX + chart.bandDots[13].x, kChartY + chart.bandDots[13].y));
    EXPECT_EQ(chart.selectedBand, 13);
}

// Counts unequal pixels, each comparison adding 0 or 1. Images of different size give -1, which
// fails a check against 0 and avoids reading beyond the smaller one.
int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// A fresh chart over the same records, with the same selection, draws the same pixels as
// the one that kept its curves and layers across the change.
TEST_F(ChartDrawing, ARepaintAfterEachChangeEqualsAFreshChart) {
    // Odd bands cut and even ones boost. The subtraction is done unsigned and wraps, and the cast
    // to int16_t brings the negative value back: b = 1 gives -70, b = 14 gives 110.
    for (std::size_t b = 0; b < 15; ++b)
        SetBand(b, {static_cast<int16_t>(b % 2 ? -60 - 10 * b : 40 + 5 * b),
                    static_cast<uint16_t>(20 + 22 * b), 19, kBandPeak, kBandActive, 0});
    SetFilter(0, {60, kFilterButterworth, kFilterHighPass, 1, 0});
    struct Change {
        const char* what;
        // Called inside the loop, not when the array is built, so marker positions are those of
        // the latest Paint. The steps build on one another: the continued drag needs the press of
        // the step before it.
        std::function<void()> apply;
        qreal ratio = 1.0;
    };
    const Change changes[] = {
        {"a band marker dragged",
         [&] {
             chart.MouseDown(kChartX + chart.bandDots[7].x, kChartY + chart.bandDots[7].y);
             chart.MouseMove(kChartX + 400, kChartY + 40);
         }},
        {"the same drag goes on", [&] { chart.MouseMove(kChartX + 430, kChartY + 150); }},
        {"another band edited by its control",
         [&] {
             // Writes the record without telling the chart, so the next Paint has to notice the
             // difference itself.
             SetBand(2, {-200, 80, 3, kBandHighShelf, kBandActive, 0});
         }},
        {"a band bypassed", [&] { image.bytes[BandOffset(4) + eq_band::BandOn] = 0; }},
        {"the filter marker dragged",
         [&] {
             // Ends the band drag begun in the first step before the filter is pressed.
             chart.MouseUp();
             chart.MouseDown(kChartX + chart.filterSquares[0].x,
                             kChartY + chart.filterSquares[0].y);
             chart.MouseMove(kChartX + 300, kChartY + 80);
         }},
        {"the whole image replaced",
         [&] {
             // The new bytes go into the image already bound, with no call to Bind.
             ParameterImage other = DefaultImage();
             image.bytes = other.bytes;
             chart.ClearSelection();
         }},
        {"a scaled surface", [] {}, 2.0},
        {"back at ratio 1 with a band held",
         [&] { chart.MouseDown(kChartX + chart.bandDots[0].x, kChartY + chart.bandDots[0].y); }},
    };
    const uint32_t mask = CChart::kFirstFilterBit;
    // Fills the chart's curves and layers before the first change, and gives the first press its
    // dot positions.
    Paint(chart, BandMask(image, EqualizerOf(Page::MicEq)) | mask);
    for (const Change& c : changes) {
        c.apply();
        // Worked out after the change, as bypassing a band removes its bit.
        const uint32_t shown = BandMask(image, EqualizerOf(Page::MicEq)) | mask;
        const QImage cached = Paint(chart, shown, c.ratio);
        CChart fresh;
        Bind(fresh);
        // Fills and dot places depend on the selection; without this copy the images could differ
        // for reasons other than stale caches.
        fresh.selectedBand = chart.selectedBand;
        fresh.selectedFilter = chart.selectedFilter;
        EXPECT_EQ(DifferingPixels(cached, Paint(fresh, shown, c.ratio)), 0) << c.what;
    }
}

}  // namespace
}  // namespace kdsp
