// CChart: the response chart under the band controls of an equalizer page. It draws the
// magnitude response of every shown band and of the page's high- and low-pass filters on a
// log frequency axis (20 Hz to 23 kHz) and a dB axis (+12 to -24 dB), their sum in red, a
// numbered marker per band and a square marker per filter. Dragging a marker writes the
// band's gain and frequency or the filter's cut-off straight into the live image; the page
// then refreshes the matching control and raises its changed flag.
//
// A drag moves one band, so a paint redoes only what that band changes: each curve is
// recomputed only when its record's bytes differ from the ones it was computed from, and the
// grid with its labels and the fills of every band but the selected one sit in a layer at
// the surface's pixel density that is rebuilt only when one of its inputs changes. What the
// layer holds is exactly what a fresh chart would draw there, so a repaint after any change
// equals a chart drawn from nothing.
//
// Everything is drawn inside the chart's rectangle: curves and fills inside the plot, the
// labels and markers wholly inside the chart, a marker moved aside where it would hide
// another.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/filter_math.h"
#include "core/parameter_image.h"
#include "ui/controls/chart_raster.h"

class QFont;
class QPainter;

namespace kdsp {

class CChart {
  public:
    static constexpr std::size_t kMaxBands = 15;
    static constexpr std::size_t kMaxFilters = 2;
    // The 362 chart frequencies and the two points that close the filled area.
    static constexpr std::size_t kCurvePoints = kChartPointCount + 2;
    // Show mask: bit i for band i, these two for the filters.
    static constexpr uint32_t kFirstFilterBit = 1u << 30;
    static constexpr uint32_t kSecondFilterBit = 1u << 31;

    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Marker {
        int x = 0, y = 0;
    };
    using Curve = std::array<QPointF, kCurvePoints>;
    // A frequency or dB label and the box its text takes, chart-local.
    struct Label {
        QString text;
        QRect box;
    };

    int selectedBand = -1;
    int selectedFilter = -1;  // 0 first (high-pass), 1 second (low-pass)
    int bandCount = 0;
    uint32_t showMask = 0;  // set by the page just before each paint
    int x = 0, y = 0, w = 0, h = 0;
    std::array<uint8_t*, kMaxBands> bandRecords{};      // EqBand records in the live image
    std::array<uint8_t*, kMaxFilters> filterRecords{};  // Filter records; null: none
    bool dragging = false;
    Area fullArea;  // chart-local
    Area plotArea;  // chart-local: grid and curves
    Biquad bandSection;
    FilterCascade filterSections;
    std::array<Marker, kMaxFilters> filterMarkers{};
    std::array<Curve, kMaxFilters> filterCurves{};
    std::array<Marker, kMaxBands> bandMarkers{};
    std::array<Curve, kMaxBands> bandCurves{};
    // Where the markers were drawn at the last paint (inside the plot, moved aside where
    // they would cover one another); presses are tested against these.
    std::array<Marker, kMaxFilters> filterSquares{};
    std::array<Marker, kMaxBands> bandDots{};

    // Rectangle on the page, then the layout step.
    void SetRect(int px, int py, int pw, int ph);
    // Full area and plot area from w and h.
    void Layout();
    // `count` consecutive 8-byte band records starting at `first` (at most kMaxBands).
    void BindBands(uint8_t* first, int count);
    // Filter 0 (high-pass) or 1 (low-pass); null unbinds it.
    void BindFilter(int which, uint8_t* filterRecord);

    void Paint(QPainter& surface);
    bool MouseDown(int px, int py);
    void MouseMove(int px, int py);
    void MouseUp();
    // No marker held or selected: after the image was replaced or the page was closed.
    void ClearSelection();
    // Forgets every computed curve and layer; the next paint starts from nothing.
    void DropCaches();

    // Coordinate mapping, chart-local.
    int XOf(float hz) const;          // truncated: grid, markers, band curves
    double XExactOf(float hz) const;  // filter curves
    int ZeroDbY() const;
    double YOf(double db) const;

    bool BandShown(int band) const;
    bool FilterShown(int which) const;
    // The axis labels, each moved just enough to lie wholly inside the chart.
    std::vector<Label> Labels() const;
    // The plot as a rectangle: curves and fills never draw outside it, chart-local.
    QRect PlotRect() const;

  private:
    int GridY(int db) const;
    void UpdateCurves();
    void ComputeBand(int band);
    void ComputeFilter(int which);
    void ComputeMarkers();
    void PlaceMarkers();
    const QImage& GridLayer(qreal ratio);
    const QImage& BaseLayer(qreal ratio);
    std::string BaseKey(qreal ratio) const;
    void PaintGridLines(const chart_raster::Target& t, qreal ratio) const;
    void PaintLabels(QPainter& p) const;
    QRect DevicePlot(qreal ratio) const;
    std::size_t DeviceCurve(const Curve& c, qreal ratio, const std::function<bool(double)>& drawn,
                            std::array<QPointF, kChartPointCount>& out) const;
    void PaintBandFill(const chart_raster::Target& t, int band, qreal ratio) const;
    void PaintFilterFill(const chart_raster::Target& t, int which, qreal ratio) const;
    void PaintLive(QPainter& p, qreal ratio,
                   const std::function<void(const chart_raster::Target&)>& draw);
    void PaintLiveCurves(QPainter& p, qreal ratio);
    bool SumCurve(qreal ratio, std::array<QPointF, kChartPointCount>& sum) const;
    void PaintMarkers(QPainter& p, qreal ratio) const;
    void PaintMarker(QPainter& p, std::size_t slot, bool held, const Marker& at,
                     qreal ratio) const;
    const QImage& MarkerSprite(std::size_t slot, bool held, qreal ratio) const;
    void DrawBandDot(QPainter& p, std::size_t band, bool held, QPointF centre) const;
    void DrawFilterSquare(QPainter& p, std::size_t which, bool held, QPointF centre) const;
    const QStaticText& MarkerText(std::size_t slot, const QFont& font) const;
    int HitFilter(int a, int b) const;
    int HitBand(int a, int b) const;
    void DragBand(int a, int b);
    void DragFilter(int a);
    int FreqIndexAtX(int a) const;

    // Plot columns of the 362 chart frequencies, truncated (bands) and exact (filters).
    std::array<int, kChartPointCount> columns_{};
    std::array<double, kChartPointCount> exactColumns_{};
    // The record bytes each curve was computed from; a curve is valid while they match.
    std::array<std::array<uint8_t, eq_band::kSize>, kMaxBands> bandKeys_{};
    std::array<bool, kMaxBands> bandValid_{};
    std::array<std::array<uint8_t, filter_rec::kSize>, kMaxFilters> filterKeys_{};
    std::array<bool, kMaxFilters> filterValid_{};
    // Grid and labels; then that with the fills of the shown bands but the selected one.
    QImage gridLayer_;
    QImage baseLayer_;
    std::string baseKey_;
    // Marker texts, laid out once: "1" to "15", then "H" and "L".
    QImage livePiece_;  // the live part, where it cannot go straight into the surface
    mutable std::array<QStaticText, kMaxBands + kMaxFilters> markerTexts_{};
    // Each marker drawn once, plain and held: 2 x slot (+1 held).
    mutable std::array<QImage, 2 * (kMaxBands + kMaxFilters)> markerSprites_{};
};

}  // namespace kdsp
