// CChart: the response chart under the band controls of an equalizer page. It draws the
// magnitude response of every shown band and of the page's high- and low-pass filters on a
// log frequency axis (20 Hz to 23 kHz) and a dB axis (+12 to -24 dB), their sum in red, a
// numbered marker per band and a square marker per filter. Dragging a marker writes the
// band's gain and frequency or the filter's cut-off straight into the live image; the page
// then refreshes the matching control and raises its changed flag.
//
// Curves and markers are recomputed from the records on every paint; nothing is cached.
#pragma once

#include <QPointF>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/filter_math.h"
#include "core/parameter_image.h"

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

    // Coordinate mapping, chart-local.
    int XOf(float hz) const;          // truncated: grid, markers, band curves
    double XExactOf(float hz) const;  // filter curves
    int ZeroDbY() const;
    double YOf(double db) const;

    bool BandShown(int band) const;
    bool FilterShown(int which) const;

  private:
    int GridY(int db) const;
    void ComputeBand(int band);
    void ComputeFilter(int which);
    void PaintGrid(QPainter& p) const;
    void PaintCurves(QPainter& p);
    void PaintBand(QPainter& p, int band, const QFont& numberFont) const;
    void PaintFilterMarker(QPainter& p, int which, const QFont& letterFont) const;
    void DragBand(int a, int b);
    void DragFilter(int a);
    int FreqIndexAtX(int a) const;
};

}  // namespace kdsp
