/*
 * Checks the response chart's geometry, curves and mouse handling against numbers worked out by
 * hand. Tests write band and filter records into a parameter image, and the chart, bound to the
 * addresses of those records, turns them into marker positions and curves when painted. Presses
 * and moves then go the other way, from a pixel to a gain and a frequency index stored in the same
 * records. A test therefore paints before it presses on a marker, because both the marker
 * positions and the mask of shown curves date from the last paint. The sum curve is read back from
 * the image by its red colour.
 */
#include "ui/controls/response_chart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>

#include "control_test_support.h"
#include "core/value_scales.h"

namespace kdsp {
namespace {

constexpr int kChartX = 0, kChartY = 350;
// Chart-local columns of the scale frequencies used below: 20 + trunc(940 x log(f/20) /
// log(1150)).
constexpr int kColumn100Hz = 234;
// log(50) / log(1150) is 0.555, times 940 gives 521.8, cut to 521; the plot's left edge adds 20.
constexpr int kColumn1kHz = 541;
constexpr uint16_t kIndex1kHz = 203;
// The scale step next above 100 Hz: 101.1 Hz, in column 236.
constexpr uint16_t kIndex101Hz = 84;
// Two columns right of the 100 Hz grid line, so a marker dropped on that line settles slightly
// beside it.
constexpr int kColumn101Hz = 236;

// The Mic page's chart: 15 bands and the HPF as first filter, all bands bypassed and flat
// at the start so each test switches on what it looks at.
struct ChartFixture : ::testing::Test {
    // Declared before the chart, so the records it points into are destroyed after it.
    ParameterImage image = DefaultImage();
    CChart chart;

    void SetUp() override {
        test::EnsureApplication();
        // The fifth value is the on flag, 0 here. The first is the gain in tenths of a dB, the
        // second the frequency index and the third the Q index.
        for (std::size_t b = 0; b < 15; ++b) SetBand(b, {0, 150, 19, kBandPeak, 0, 0});
        SetFilter({kHighPassOffIndex, kFilterButterworth, kFilterHighPass, 1, 0});
        chart.SetRect(kChartX, kChartY, 1000, 250);
        chart.BindBands(&image.bytes[BandOffset(0)], 15);
        chart.BindFilter(0, &image.bytes[FilterOffset(filter_index::MicHpf)]);
    }
    void SetBand(std::size_t b, const EqBand& band) { WriteEqBand(image, BandOffset(b), band); }
    // Reads the image, not the chart, so a test sees what a drag really stored.
    EqBand Stored(std::size_t b) const { return Band(image, b); }
    void SetFilter(const Filter& f) { WriteFilter(image, FilterOffset(filter_index::MicHpf), f); }
    Filter StoredFilter() const { return FilterAt(image, filter_index::MicHpf); }

    // What the page does before painting: the band bits of the records, plus the HPF.
    QImage Paint(bool withFilter = false) {
        // Derived from the records at each call, so a band whose on flag was cleared drops out at
        // the next Paint. The filter has no such flag here and is shown on request.
        chart.showMask =
            BandMask(image, EqualizerOf(Page::MicEq)) | (withFilter ? CChart::kFirstFilterBit : 0u);
        QImage page(1000, 600, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::black);
        QPainter p(&page);
        chart.Paint(p);
        return page;
    }
    bool PressLocal(int a, int b) { return chart.MouseDown(kChartX + a, kChartY + b); }
    void MoveLocal(int a, int b) { chart.MouseMove(kChartX + a, kChartY + b); }
};

// Strict enough to leave out the line's blended edges: a pure red pen covering half a black pixel
// gives a red near 128.
bool IsSumRed(QColor c) {
    return c.red() > 230 && c.green() < 60 && c.blue() < 60;
}

// Chart-local centre row of the red sum line in a column; nothing when it is not there.
std::optional<double> SumRow(const QImage& page, int column) {
    // Takes the middle between the topmost and the lowest red pixel: rows 430 to 432 give 431 -
    // 350 = 81. Any other red in the column would shift the result, so callers choose columns away
    // from the markers.
    int first = -1, last = -1;
    for (int y = kChartY; y < page.height(); ++y) {
        if (!IsSumRed(page.pixelColor(kChartX + column, y))) continue;
        if (first < 0) first = y;
        last = y;
    }
    if (first < 0) return std::nullopt;
    return (first + last) / 2.0 - kChartY;
}

bool AnyRed(const QImage& page) {
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (IsSumRed(page.pixelColor(x, y))) return true;
        }
    }
    return false;
}

TEST_F(ChartFixture, LayoutAndAxes) {
    EXPECT_EQ(chart.plotArea.x, 20);
    EXPECT_EQ(chart.plotArea.y, 5);
    EXPECT_EQ(chart.plotArea.w, 940);
    EXPECT_EQ(chart.plotArea.h, 230);
    EXPECT_EQ(chart.fullArea.w, 1000);
    EXPECT_EQ(chart.fullArea.h, 250);
    // The plot spans 36 dB, 12 above the line and 24 below. A third of 230 is 76.67, cut to 76,
    // and the plot top adds 5.
    EXPECT_EQ(chart.ZeroDbY(), 81);
    EXPECT_EQ(chart.XOf(20.0f), 20);
    EXPECT_EQ(chart.XOf(100.0f), kColumn100Hz);
    EXPECT_EQ(chart.XOf(FreqIndexToHz(kIndex101Hz)), kColumn101Hz);
    EXPECT_EQ(chart.XOf(1000.0f), kColumn1kHz);
    EXPECT_EQ(chart.XOf(23000.0f), 960);
    // YOf keeps fractions: +12 dB lies at 4.33, slightly above the plot top at 5, whereas the
    // marker positions tested next are whole pixels.
    EXPECT_DOUBLE_EQ(chart.YOf(12.0), 81 - 230 / 3.0);
    EXPECT_DOUBLE_EQ(chart.YOf(-24.0), 81 + 2 * 230 / 3.0);
}

TEST_F(ChartFixture, BandMarkersSitAtTheirFrequencyAndGain) {
    struct Case {
        const char* what;
        int16_t gain;
        uint16_t index;
        int x, y;
    };
    // One dB is 230 / 36 = 6.39 pixels, and the distance from row 81 loses its fraction: -0.5 dB
    // is 3.19, so row 84; 6 dB is 38.33, so 38 rows up; -24 dB is 153.33, so row 234.
    const Case cases[] = {
        {"+12.0 dB: the plot top", 120, kIndex1kHz, kColumn1kHz, 5},
        {"-24.0 dB: the plot bottom but one", -240, kIndex1kHz, kColumn1kHz, 5 + 229},
        {"0 dB: the 0 dB line", 0, kIndex101Hz, kColumn101Hz, 81},
        {"-0.5 dB truncates toward the line", -5, kIndex101Hz, kColumn101Hz, 84},
        {"top of the scale", 60, 359, chart.XOf(FreqIndexToHz(359)), 81 - 38},
    };
    for (const Case& c : cases) {
        SetBand(4, {c.gain, c.index, 19, kBandPeak, kBandActive, 0});
        Paint();
        EXPECT_EQ(chart.bandMarkers[4].x, c.x) << c.what;
        EXPECT_EQ(chart.bandMarkers[4].y, c.y) << c.what;
    }
}

TEST_F(ChartFixture, TheSumCurveAddsTheShownBandsAndFilters) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, EqBand>> bands;
        bool hpf;
        int column;
        double row;  // chart-local
    };
    // Looked at away from the markers, which lie over the curves, and below the plot top,
    // where the line would be half clipped: low shelves at 1 kHz are at their full gain
    // at 50 Hz.
    const EqBand plus9At1k{90, kIndex1kHz, 19, kBandLowShelf, kBandActive, 0};
    const EqBand plus45At1k{45, kIndex1kHz, 19, kBandLowShelf, kBandActive, 0};
    const int column50Hz = chart.XOf(50.0f);
    const EqBand plus6At100{60, kIndex101Hz, 19, kBandPeak, kBandActive, 0};
    const EqBand minus6At100{-60, kIndex101Hz, 19, kBandPeak, kBandActive, 0};
    // Same +9 dB shelf with its on flag cleared; its gain stays in the record but must not reach
    // the sum.
    EqBand bypassed = plus9At1k;
    bypassed.BandOn = 0;
    // 9 dB is 9 x 230 / 36 = 57.5 pixels, written as 230 / 4, and the filter's 3 dB are 19.2
    // pixels below the line. The bypass case looks at 1 kHz, where the +6 dB peak at 100 Hz has to
    // have died out to within the tolerance.
    const Case cases[] = {
        {"+9 dB band", {{0, plus9At1k}}, false, column50Hz, 81 - 230 / 4.0},
        {"two +4.5 dB bands add up to +9 dB",
         {{2, plus45At1k}, {9, plus45At1k}},
         false,
         column50Hz,
         81 - 230 / 4.0},
        {"+6 and -6 dB cancel", {{1, plus6At100}, {14, minus6At100}}, false, kColumn100Hz - 30, 81},
        {"a bypassed band is left out", {{0, bypassed}, {3, plus6At100}}, false, kColumn1kHz, 81.0},
        {"the HPF at 1 kHz adds its -3 dB", {}, true, kColumn1kHz, 81 + 3 * 230 / 36.0},
    };
    for (const Case& c : cases) {
        // Called again by hand to bypass and flatten all bands and switch the filter back;
        // otherwise the bands of earlier cases would add to this one's sum.
        SetUp();
        for (const auto& [b, band] : c.bands) SetBand(b, band);
        if (c.hpf) SetFilter({kIndex1kHz, kFilterButterworth, kFilterHighPass, 1, 0});
        const auto row = SumRow(Paint(c.hpf), c.column);
        ASSERT_TRUE(row) << c.what;
        EXPECT_NEAR(*row, c.row, 1.0) << c.what;
    }
}

TEST_F(ChartFixture, NothingShownDrawsTheGridOnly) {
    // A gain of +12 dB with the on flag at 0, so a chart that looked at the gain alone would draw
    // a curve.
    SetBand(0, {120, kIndex1kHz, 19, kBandPeak, 0, 0});
    const QImage page = Paint();
    EXPECT_FALSE(AnyRed(page));
    // Inside the plot, away from grid lines and labels, the chart stays transparent.
    EXPECT_EQ(page.pixelColor(kChartX + kColumn1kHz + 10, kChartY + 40), QColor(Qt::black));
    // The plot border is drawn.
    EXPECT_NE(page.pixelColor(kChartX + 500, kChartY + 5), QColor(Qt::black));
}

TEST_F(ChartFixture, AFlatBandLiesOnTheZeroLineWithAnEmptyArea) {
    SetBand(0, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});
    const QImage page = Paint();
    EXPECT_EQ(chart.bandMarkers[0].y, 81);
    // Starts at the second point and stops before the last two, so those three are not held to the
    // zero line.
    for (std::size_t k = 1; k + 2 < CChart::kCurvePoints; ++k) {
        ASSERT_NEAR(chart.bandCurves[0][k].y(), 81.0, 0.01) << "point " << k;
    }
    const auto row = SumRow(page, 300);
    ASSERT_TRUE(row);
    EXPECT_NEAR(*row, 81.0, 1.0);
    // Row 60 is 21 rows above the line; a fill there would mean the flat band has an area.
    EXPECT_EQ(page.pixelColor(kChartX + 300, kChartY + 60), QColor(Qt::black));
}

// Filter curves are filled only while their marker is held.
TEST_F(ChartFixture, TheHpfMarkerGrabsAndItsCurveFillsWhileSelected) {
    // The type, slope and last byte differ from the fixture's defaults, so the drag below shows
    // whether it leaves them alone.
    SetFilter({kIndex1kHz, kFilterLinkwitzRiley, kFilterHighPass, 2, 0x44});
    // Under the pass band's curve, between the grid lines.
    const QPoint underCurve(kChartX + kColumn1kHz + 20, kChartY + 205);
    EXPECT_EQ(Paint(true).pixelColor(underCurve), QColor(Qt::black));
    const CChart::Marker m = chart.filterMarkers[0];
    EXPECT_EQ(m.x, kColumn1kHz);
    // (230 + 10) / 3 = 80, one row above the 0 dB line.
    EXPECT_EQ(m.y, (230 + 2 * 5) / 3);

    ASSERT_TRUE(PressLocal(m.x + 7, m.y - 8));  // the square's inner corner
    EXPECT_EQ(chart.selectedFilter, 0);
    EXPECT_EQ(chart.selectedBand, -1);
    const QColor fill = Paint(true).pixelColor(underCurve);
    EXPECT_GT(fill.blue(), 100) << "the first filter's light blue fill";

    // A filter drag changes the frequency index alone. Column 234 reads back as 99.5 Hz, which is
    // stored as the step at 101.1 Hz.
    MoveLocal(kColumn100Hz, 200);
    const Filter moved = StoredFilter();
    EXPECT_EQ(moved.FreqIndex, kIndex101Hz);
    EXPECT_EQ(moved.FilterType, kFilterLinkwitzRiley);
    EXPECT_EQ(moved.FilterKind, kFilterHighPass);
    EXPECT_EQ(moved.Slope, 2);
    EXPECT_EQ(moved.FilterReserved5, 0x44);
    MoveLocal(2000, 100);  // right of the plot: no change
    EXPECT_EQ(StoredFilter().FreqIndex, moved.FreqIndex);
}

TEST_F(ChartFixture, AHiddenFilterIsNoHitAndTheBandBelowItIs) {
    SetFilter({kIndex1kHz, kFilterButterworth, kFilterHighPass, 1, 0});
    Paint(true);
    const CChart::Marker m = chart.filterMarkers[0];
    SetBand(6, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});  // marker right under it
    // Places band 6's marker and at the same time takes the filter bit out of the mask. The filter
    // keeps its old position at row 80, one above the band's 81, so the press falls within both
    // squares.
    Paint(false);
    ASSERT_TRUE(PressLocal(m.x, m.y));
    EXPECT_EQ(chart.selectedFilter, -1);
    EXPECT_EQ(chart.selectedBand, 6);
}

TEST_F(ChartFixture, MarkerHitSquareIsHalfOpen) {
    SetBand(2, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});
    Paint();
    const CChart::Marker m = chart.bandMarkers[2];
    const struct {
        int da, db;
        // The square is 16 pixels wide, from -8 up to and including 7.
        bool hit;
    } cases[] = {{-8, -8, true}, {7, 7, true}, {8, 0, false}, {0, 8, false}, {-9, 0, false}};
    for (const auto& c : cases) {
        PressLocal(m.x + c.da, m.y + c.db);
        // A miss has to clear the selection too: the case (8, 0) follows a hit that left it at 2.
        EXPECT_EQ(chart.selectedBand, c.hit ? 2 : -1) << c.da << "," << c.db;
        chart.MouseUp();
    }
}

TEST_F(ChartFixture, DraggingABandWritesGainAndFrequencyAxisByAxis) {
    struct Case {
        const char* what;
        int a, b;
        int16_t gain;
        uint16_t index;
    };
    // Gain is (81 - b) x 36 / 230, cut to tenths: 76 rows give 11.896, stored as 118. At row 235
    // the result is -24.1, limited to -24.0. Columns 20 and 960 still count as inside, while a
    // coordinate outside the plot leaves its own value unchanged and the other axis goes on
    // working.
    const Case cases[] = {
        {"exactly the plot top: 76 x 36 / 230 = 11.9 dB", kColumn1kHz, 5, 118, kIndex1kHz},
        {"23 px above the line: exactly 3.6 dB", kColumn1kHz, 81 - 23, 36, kIndex1kHz},
        {"the plot bottom: limited to -24 dB", kColumn1kHz, 235, -240, kIndex1kHz},
        {"above the plot: gain kept", kColumn1kHz, 4, 0, kIndex1kHz},
        {"right edge of the plot: top index", 960, 81, 0, 359},
        {"left edge: the lowest index", 20, 81, 0, 0},
        {"left of the plot: only the gain", 10, 81 - 23, 36, kIndex1kHz},
        {"on the 100 Hz grid line: 99.5 Hz, the step above", kColumn100Hz, 81, 0, kIndex101Hz},
    };
    for (const Case& c : cases) {
        // Puts the record back to its start for each case; the Paint after it returns the marker
        // to where the press expects it.
        SetBand(0, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0x33});
        Paint();
        ASSERT_TRUE(PressLocal(chart.bandMarkers[0].x, chart.bandMarkers[0].y)) << c.what;
        ASSERT_EQ(chart.selectedBand, 0) << c.what;
        MoveLocal(c.a, c.b);
        chart.MouseUp();
        EXPECT_EQ(Stored(0).Gain, c.gain) << c.what;
        EXPECT_EQ(Stored(0).FreqIndex, c.index) << c.what;
        // Fields the drag has no business with keep their values, 0x33 being one that a rewritten
        // record would lose.
        EXPECT_EQ(Stored(0).QIndex, 19) << c.what;
        EXPECT_EQ(Stored(0).EqReserved7, 0x33) << c.what;
    }
}

TEST_F(ChartFixture, APressAwayFromTheMarkersIsTakenAndSelectsNothing) {
    SetBand(0, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});
    Paint();
    // Selects a band first, so that the press on empty plot has a selection to clear.
    ASSERT_TRUE(PressLocal(chart.bandMarkers[0].x, chart.bandMarkers[0].y));
    chart.MouseUp();
    const ParameterImage before = image;
    EXPECT_TRUE(PressLocal(900, 200));
    EXPECT_EQ(chart.selectedBand, -1);
    EXPECT_EQ(chart.selectedFilter, -1);
    // A move after a press that hit no marker must write nothing, although the button is still
    // down.
    MoveLocal(100, 20);
    EXPECT_EQ(image, before);

    EXPECT_FALSE(chart.MouseDown(500, 349)) << "above the chart";
    EXPECT_TRUE(chart.MouseDown(1000, 600)) << "the edges are inclusive";
}

TEST_F(ChartFixture, TheDragEndsAtTheReleaseAndTheSelectionStays) {
    SetBand(0, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});
    Paint();
    PressLocal(chart.bandMarkers[0].x, chart.bandMarkers[0].y);
    chart.MouseUp();
    EXPECT_EQ(chart.selectedBand, 0);
    // The band is still selected here, so selection alone must not make a move write to its
    // record.
    MoveLocal(100, 20);
    EXPECT_EQ(Stored(0).Gain, 0);
    EXPECT_EQ(Stored(0).FreqIndex, kIndex1kHz);
}

// A bypassed band has no marker on screen; its last position must not grab it.
TEST_F(ChartFixture, ABandThatIsNotDrawnCannotBeGrabbed) {
    SetBand(5, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});
    Paint();
    const CChart::Marker m = chart.bandMarkers[5];
    SetBand(5, {0, kIndex1kHz, 19, kBandPeak, 0, 0});
    Paint();
    PressLocal(m.x, m.y);
    EXPECT_EQ(chart.selectedBand, -1);

    // Beyond the band count: neither drawn nor hit, whatever the mask says.
    chart.BindBands(&image.bytes[BandOffset(0)], 3);
    // Switched on again, so its bit is in the mask; with three bands bound, index 5 is out of
    // reach all the same.
    SetBand(5, {0, kIndex1kHz, 19, kBandPeak, kBandActive, 0});
    EXPECT_FALSE(AnyRed(Paint()));
    PressLocal(m.x, m.y);
    EXPECT_EQ(chart.selectedBand, -1);
}

// On a scaled screen the page surface has twice the pixels; the chart keeps its place and
// its proportions there.
TEST_F(ChartFixture, AScaledSurfaceShowsTheChartInPlace) {
    SetBand(0, {90, kIndex1kHz, 19, kBandLowShelf, kBandActive, 0});
    chart.showMask = BandMask(image, EqualizerOf(Page::MicEq));
    QImage page(2000, 1200, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(2.0);
    page.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&page);
        chart.Paint(p);
    }
    int first = -1, last = -1;
    for (int y = 0; y < page.height(); ++y) {
        // pixelColor counts device pixels, hence the factor 2 on the column and on the expected
        // row below.
        if (!IsSumRed(page.pixelColor(2 * (kChartX + chart.XOf(50.0f)), y))) continue;
        if (first < 0) first = y;
        last = y;
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0, 2 * (kChartY + 81 - 230 / 4.0), 2.0);
    // A difference of 3 means at least four red rows; the pen's blended edge rows may fail the
    // colour test.
    EXPECT_GE(last - first, 3) << "a 2.5 px pen is 5 device pixels wide";
}

TEST(ChartUnbound, AnEmptyChartPaintsAndTakesPressesWithoutRecords) {
    test::EnsureApplication();
    CChart chart;
    QImage page(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&page);
    // Asks for all bands and filters although none is bound, so the chart has to check its
    // bindings and not just the mask.
    chart.showMask = ~0u;
    chart.Paint(p);  // zero size: nothing
    chart.SetRect(0, 0, 100, 60);
    chart.Paint(p);
    EXPECT_TRUE(chart.MouseDown(5, 5));
    chart.MouseMove(50, 30);
    // The press above has not been released, so the next move runs as a drag with a selection that
    // has no record behind it.
    chart.selectedBand = 3;  // a page may leave anything here
    chart.selectedFilter = 1;
    chart.MouseMove(50, 30);
    chart.MouseUp();
}

}  // namespace
}  // namespace kdsp
