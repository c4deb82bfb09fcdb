#include "ui/controls/response_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/value_scales.h"
#include "ui/controls/chart_marker_layout.h"
#include "ui/controls/control_input.h"
#include "ui/controls/response_chart_style.h"

namespace kdsp {

namespace {

namespace style = chart_style;

// A response at a filter zero is -inf; it is drawn far below the plot instead, where
// the painter still gets a finite coordinate.
double FiniteDb(float db) {
    return std::isfinite(db) ? static_cast<double>(db) : style::kFloorDb;
}

bool MarkerHit(const CChart::Marker& m, int a, int b) {
    return m.x - style::kMarkerHalf <= a && a < m.x + style::kMarkerHalf &&
           m.y - style::kMarkerHalf <= b && b < m.y + style::kMarkerHalf;
}

// 0 at 20 Hz, 1 at 23 kHz. The ratio is taken before scaling, so the ends land exactly on
// the plot edges.
double LogPosition(float hz) {
    if (!(hz > 0.0f)) return 0.0;
    static const double span = std::log10(static_cast<double>(kChartHighHz) / kChartLowHz);
    return std::log10(static_cast<double>(hz) / kChartLowHz) / span;
}

template <std::size_t N>
bool SameBytes(const std::array<uint8_t, N>& key, const uint8_t* record) {
    return std::memcmp(key.data(), record, N) == 0;
}

}  // namespace

void CChart::SetRect(int px, int py, int pw, int ph) {
    x = px;
    y = py;
    w = pw;
    h = ph;
    Layout();
}

void CChart::Layout() {
    fullArea = {0, 0, w, h};
    plotArea = {style::kPlotLeft, style::kPlotTop, w - style::kPlotRightMargin,
                h - style::kPlotBottomMargin};
    const auto& freqs = ChartFrequencies();
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        columns_[k] = XOf(freqs[k]);
        exactColumns_[k] = XExactOf(freqs[k]);
    }
    DropCaches();
}

void CChart::BindBands(uint8_t* first, int count) {
    bandRecords.fill(nullptr);
    bandCount = first ? std::clamp(count, 0, static_cast<int>(kMaxBands)) : 0;
    for (int i = 0; i < bandCount; ++i) {
        bandRecords[static_cast<std::size_t>(i)] =
            first + eq_band::kSize * static_cast<std::size_t>(i);
    }
    DropCaches();
}

void CChart::BindFilter(int which, uint8_t* filterRecord) {
    if (which < 0 || which >= static_cast<int>(kMaxFilters)) return;
    filterRecords[static_cast<std::size_t>(which)] = filterRecord;
    DropCaches();
}

void CChart::ClearSelection() {
    selectedBand = -1;
    selectedFilter = -1;
    dragging = false;
}

void CChart::DropCaches() {
    bandValid_.fill(false);
    filterValid_.fill(false);
    gridLayer_ = QImage();
    baseLayer_ = QImage();
    livePiece_ = QImage();
    markerSprites_.fill(QImage());
    baseKey_.clear();
}

// --- coordinate mapping ---

int CChart::XOf(float hz) const {
    return plotArea.x + static_cast<int>(std::trunc(plotArea.w * LogPosition(hz)));
}

double CChart::XExactOf(float hz) const {
    return plotArea.x + plotArea.w * LogPosition(hz);
}

int CChart::ZeroDbY() const {
    return plotArea.y + plotArea.h / style::kDbBelowTopThird;
}

double CChart::YOf(double db) const {
    return ZeroDbY() - db * plotArea.h / style::kDbSpan;
}

int CChart::GridY(int db) const {
    return plotArea.y + (style::kTopDb - db) * plotArea.h / style::kDbSpan;
}

bool CChart::BandShown(int band) const {
    return band >= 0 && band < bandCount && band < static_cast<int>(kMaxBands) &&
           bandRecords[static_cast<std::size_t>(band)] != nullptr && ((showMask >> band) & 1u);
}

bool CChart::FilterShown(int which) const {
    if (which < 0 || which >= static_cast<int>(kMaxFilters)) return false;
    const uint32_t bit = which == 0 ? kFirstFilterBit : kSecondFilterBit;
    return filterRecords[static_cast<std::size_t>(which)] != nullptr && (showMask & bit) != 0;
}

// --- curves ---

// Only the curves whose record changed since they were computed.
void CChart::UpdateCurves() {
    for (int b = 0; b < bandCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (!BandShown(b) || (bandValid_[i] && SameBytes(bandKeys_[i], bandRecords[i]))) continue;
        ComputeBand(b);
        std::memcpy(bandKeys_[i].data(), bandRecords[i], eq_band::kSize);
        bandValid_[i] = true;
    }
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f) {
        const auto i = static_cast<std::size_t>(f);
        if (!FilterShown(f) || (filterValid_[i] && SameBytes(filterKeys_[i], filterRecords[i])))
            continue;
        ComputeFilter(f);
        std::memcpy(filterKeys_[i].data(), filterRecords[i], filter_rec::kSize);
        filterValid_[i] = true;
    }
}

void CChart::ComputeBand(int band) {
    const auto i = static_cast<std::size_t>(band);
    const EqBand rec = DecodeEqBand(bandRecords[i]);
    bandSection = BandCoefficients(rec);
    const auto db = ResponseCurveDb(std::span<const Biquad>(&bandSection, 1));
    Curve& curve = bandCurves[i];
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        curve[k] = QPointF(columns_[k], YOf(FiniteDb(db[k])));
    }
    const int y0 = ZeroDbY();
    curve[kChartPointCount] = QPointF(plotArea.x + plotArea.w, y0);
    curve[kChartPointCount + 1] = QPointF(plotArea.x, y0);
}

// The fill of a selected filter closes on the plot's floor.
void CChart::ComputeFilter(int which) {
    const auto i = static_cast<std::size_t>(which);
    const Filter rec = DecodeFilter(filterRecords[i]);
    filterSections = FilterSections(rec);
    const auto db = ResponseCurveDb(filterSections.view());
    Curve& curve = filterCurves[i];
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        curve[k] = QPointF(exactColumns_[k], YOf(FiniteDb(db[k])));
    }
    const int floor = plotArea.y + plotArea.h;
    curve[kChartPointCount] = QPointF(plotArea.x + plotArea.w, floor);
    curve[kChartPointCount + 1] = QPointF(plotArea.x, floor);
}

// At every paint, cached curve or not: a drag step leaves the marker at the pointer, and
// the paint snaps it back to what the record holds.
void CChart::ComputeMarkers() {
    const int y0 = ZeroDbY();
    for (int b = 0; b < bandCount; ++b) {
        if (!BandShown(b)) continue;
        const auto i = static_cast<std::size_t>(b);
        const EqBand rec = DecodeEqBand(bandRecords[i]);
        // Gain in tenths: ph x dB / 36 == ph x gain / 360, truncated toward zero.
        bandMarkers[i] = {XOf(FreqIndexToHz(rec.FreqIndex)),
                          y0 - plotArea.h * rec.Gain / (style::kDbSpan * style::kTenths)};
    }
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f) {
        if (!FilterShown(f)) continue;
        const auto i = static_cast<std::size_t>(f);
        const Filter rec = DecodeFilter(filterRecords[i]);
        filterMarkers[i] = {XOf(FreqIndexToHz(rec.FreqIndex)),
                            (plotArea.h + 2 * plotArea.y) / style::kDbBelowTopThird};
    }
    PlaceMarkers();
}

// Drawn centres: the held marker keeps its place, then the filter squares, then the bands.
void CChart::PlaceMarkers() {
    struct Slot {
        bool filter;
        std::size_t index;
    };
    std::vector<Slot> order;
    std::vector<PlacedMarker> wanted;
    auto want = [&](bool filter, std::size_t i) {
        const Marker& m = filter ? filterMarkers[i] : bandMarkers[i];
        order.push_back({filter, i});
        wanted.push_back({m.x, m.y});
    };
    const bool bandHeld = BandShown(selectedBand);
    const bool filterHeld = !bandHeld && FilterShown(selectedFilter);
    if (bandHeld) want(false, static_cast<std::size_t>(selectedBand));
    if (filterHeld) want(true, static_cast<std::size_t>(selectedFilter));
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f)
        if (FilterShown(f) && !(filterHeld && f == selectedFilter))
            want(true, static_cast<std::size_t>(f));
    for (int b = 0; b < bandCount; ++b)
        if (BandShown(b) && !(bandHeld && b == selectedBand))
            want(false, static_cast<std::size_t>(b));

    const int m = style::kMarkerMargin;
    const MarkerBounds bounds{plotArea.x + m, plotArea.y + m, plotArea.x + plotArea.w - 1 - m,
                              plotArea.y + plotArea.h - 1 - m};
    const std::vector<PlacedMarker> placed = kdsp::PlaceMarkers(wanted, bounds);
    for (std::size_t k = 0; k < order.size(); ++k) {
        Marker& drawn = order[k].filter ? filterSquares[order[k].index] : bandDots[order[k].index];
        drawn = {placed[k].x, placed[k].y};
    }
}

// --- mouse ---

// Topmost first: the held marker's kind decides nothing here, the drawing order does —
// filter squares lie over the band dots, later bands over earlier ones, the selected band
// over everything.
int CChart::HitFilter(int a, int b) const {
    for (int f = static_cast<int>(kMaxFilters) - 1; f >= 0; --f) {
        if (FilterShown(f) && MarkerHit(filterSquares[static_cast<std::size_t>(f)], a, b)) return f;
    }
    return -1;
}

// A band that is not drawn has no marker to grab (its last position may be stale).
int CChart::HitBand(int a, int b) const {
    if (BandShown(selectedBand) &&
        MarkerHit(bandDots[static_cast<std::size_t>(selectedBand)], a, b))
        return selectedBand;
    for (int i = bandCount - 1; i >= 0; --i) {
        if (BandShown(i) && MarkerHit(bandDots[static_cast<std::size_t>(i)], a, b)) return i;
    }
    return -1;
}

bool CChart::MouseDown(int px, int py) {
    if (!Inside(x, y, w, h, px, py)) return false;
    dragging = true;
    const int a = px - x, b = py - y;
    const int held = HitBand(a, b);
    const bool selectedOnTop = held >= 0 && held == selectedBand;
    const int filter = selectedOnTop ? -1 : HitFilter(a, b);
    selectedFilter = filter;
    selectedBand = filter >= 0 ? -1 : held;
    return true;
}

void CChart::MouseMove(int px, int py) {
    if (!dragging) return;
    const int a = px - x, b = py - y;
    if (selectedBand >= 0 && selectedBand < bandCount &&
        bandRecords[static_cast<std::size_t>(selectedBand)]) {
        DragBand(a, b);
    } else if (selectedFilter >= 0 && selectedFilter < static_cast<int>(kMaxFilters) &&
               filterRecords[static_cast<std::size_t>(selectedFilter)]) {
        DragFilter(a);
    }
}

void CChart::MouseUp() {
    dragging = false;
}

int CChart::FreqIndexAtX(int a) const {
    const double lo = std::log10(static_cast<double>(kChartLowHz));
    const double hi = std::log10(static_cast<double>(kChartHighHz));
    const auto hz =
        static_cast<float>(std::pow(10.0, lo + (hi - lo) * (a - plotArea.x) / plotArea.w));
    return HzToFreqIndex(hz);
}

// Each axis applies on its own: a pointer beside the plot still changes the gain, one
// above or below it still changes the frequency.
void CChart::DragBand(int a, int b) {
    const auto i = static_cast<std::size_t>(selectedBand);
    uint8_t* rec = bandRecords[i];
    const int px = plotArea.x, py = plotArea.y, pw = plotArea.w, ph = plotArea.h;
    if (ph > 0 && py <= b && b <= py + ph) {
        bandMarkers[i].y = b;
        // trunc(10 x dB) with dB = (y0 - b) x 36 / ph, in exact integer arithmetic so a
        // whole tenth never falls to the one below through rounding.
        const int gain =
            ClampStep((ZeroDbY() - b) * style::kDbSpan * style::kTenths / ph, kGainMin, kGainMax);
        StoreU16(rec + eq_band::Gain, static_cast<uint16_t>(static_cast<int16_t>(gain)));
    }
    if (pw > 0 && px <= a && a <= px + pw) {
        bandMarkers[i].x = a;
        StoreU16(rec + eq_band::FreqIndex, static_cast<uint16_t>(FreqIndexAtX(a)));
    }
}

void CChart::DragFilter(int a) {
    const auto i = static_cast<std::size_t>(selectedFilter);
    const int px = plotArea.x, pw = plotArea.w;
    if (pw <= 0 || a < px || a > px + pw) return;
    filterMarkers[i].x = a;
    StoreU16(filterRecords[i] + filter_rec::FreqIndex, static_cast<uint16_t>(FreqIndexAtX(a)));
}

}  // namespace kdsp
