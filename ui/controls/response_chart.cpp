#include "ui/controls/response_chart.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "core/value_scales.h"
#include "ui/controls/control_input.h"
#include "ui/controls/record_bytes.h"
#include "ui/controls/response_chart_style.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp {

namespace {

namespace style = chart_style;

// A response at a filter zero is -inf; it is drawn far below the plot instead, where
// the painter still gets a finite coordinate.
double FiniteDb(float db) {
    return std::isfinite(db) ? static_cast<double>(db) : style::kFloorDb;
}

QFont ChartFont(const QStringList& families, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Text laid out from its top-left corner, unclipped.
void TextFrom(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

QRect MarkerSquare(const CChart::Marker& m) {
    return {m.x - style::kMarkerHalf, m.y - style::kMarkerHalf, 2 * style::kMarkerHalf,
            2 * style::kMarkerHalf};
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

QString FrequencyLabel(int hz) {
    return hz < 1000 ? QString::asprintf("%dHz", hz) : QString::asprintf("%dK", hz / 1000);
}

void FillPolygon(QPainter& p, const CChart::Curve& curve, QRgb colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(colour));
    p.drawPolygon(curve.data(), static_cast<int>(curve.size()));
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
}

void CChart::BindBands(uint8_t* first, int count) {
    bandRecords.fill(nullptr);
    bandCount = first ? std::clamp(count, 0, static_cast<int>(kMaxBands)) : 0;
    for (int i = 0; i < bandCount; ++i) {
        bandRecords[static_cast<std::size_t>(i)] =
            first + eq_band::kSize * static_cast<std::size_t>(i);
    }
}

void CChart::BindFilter(int which, uint8_t* filterRecord) {
    if (which < 0 || which >= static_cast<int>(kMaxFilters)) return;
    filterRecords[static_cast<std::size_t>(which)] = filterRecord;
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

void CChart::ComputeBand(int band) {
    const auto i = static_cast<std::size_t>(band);
    const EqBand rec = record_bytes::LoadBand(bandRecords[i]);
    bandSection = BandCoefficients(rec);
    const auto db = ResponseCurveDb(std::span<const Biquad>(&bandSection, 1));
    const auto& freqs = ChartFrequencies();
    Curve& curve = bandCurves[i];
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        curve[k] = QPointF(XOf(freqs[k]), YOf(FiniteDb(db[k])));
    }
    const int y0 = ZeroDbY();
    curve.front().setX(plotArea.x);
    curve[kChartPointCount - 1].setX(plotArea.x + plotArea.w);
    curve[kChartPointCount] = QPointF(plotArea.x + plotArea.w, y0);
    curve[kChartPointCount + 1] = QPointF(plotArea.x, y0);
    // Gain in tenths: ph x dB / 36 == ph x gain / 360, truncated toward zero.
    bandMarkers[i] = {XOf(FreqIndexToHz(rec.FreqIndex)),
                      y0 - plotArea.h * rec.Gain / (style::kDbSpan * style::kTenths)};
}

void CChart::ComputeFilter(int which) {
    const auto i = static_cast<std::size_t>(which);
    const Filter rec = record_bytes::LoadFilter(filterRecords[i]);
    filterSections = FilterSections(rec);
    const auto db = ResponseCurveDb(filterSections.view());
    const auto& freqs = ChartFrequencies();
    Curve& curve = filterCurves[i];
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        curve[k] = QPointF(XExactOf(freqs[k]), YOf(FiniteDb(db[k])));
    }
    curve[kChartPointCount] = QPointF(plotArea.x + plotArea.w, h);
    curve[kChartPointCount + 1] = QPointF(plotArea.x, h);
    filterMarkers[i] = {XOf(FreqIndexToHz(rec.FreqIndex)),
                        (plotArea.h + 2 * plotArea.y) / style::kDbBelowTopThird};
}

// --- painting ---

void CChart::PaintGrid(QPainter& p) const {
    const QStringList labelFamilies = SharedFontFamilies();
    const int px = plotArea.x, py = plotArea.y, pw = plotArea.w, ph = plotArea.h;
    const int bottom = py + ph;

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(style::kMinorLine), style::kMinorWidth));
    for (const int hz : style::kMinorFrequencies) {
        const int gx = XOf(static_cast<float>(hz));
        p.drawLine(QPointF(gx, bottom), QPointF(gx, py));
    }
    for (const int db : style::kMinorDb) {
        const int gy = GridY(db);
        p.drawLine(QPointF(px, gy), QPointF(px + pw, gy));
    }

    p.setPen(QPen(QColor::fromRgba(style::kBorder), style::kBorderWidth));
    p.drawRect(QRectF(px, py, pw, ph));

    const QFont labelFont = ChartFont(labelFamilies, style::kLabelPixels);
    const QPen majorPen(QColor::fromRgba(style::kMajorLine), style::kMajorWidth);
    const QPen labelPen(QColor::fromRgba(style::kLabelText));
    p.setFont(labelFont);
    for (const int hz : style::kMajorFrequencies) {
        const int gx = XOf(static_cast<float>(hz));
        p.setPen(majorPen);
        p.drawLine(QPointF(gx, bottom), QPointF(gx, py));
        p.setPen(labelPen);
        TextFrom(p, gx - style::kFreqLabelBack, bottom, FrequencyLabel(hz));
    }
    for (const int db : style::kMajorDb) {
        const int gy = GridY(db);
        p.setPen(majorPen);
        p.drawLine(QPointF(px, gy), QPointF(px + pw, gy));
        p.setPen(labelPen);
        TextFrom(p, px + pw + style::kDbLabelGap, gy - style::kDbLabelRise,
                 QString::asprintf("%ddB", db));
    }
}

void CChart::PaintBand(QPainter& p, int band, const QFont& numberFont) const {
    const auto i = static_cast<std::size_t>(band);
    const QRgb colour = style::kBandColours[i];
    FillPolygon(p, bandCurves[i], colour);
    const Marker& m = bandMarkers[i];
    p.drawEllipse(MarkerSquare(m));
    p.setPen(QColor::fromRgba(style::kMarkerText));
    p.setFont(numberFont);
    const int back = band > style::kLastOneDigitBand ? style::kTwoDigitBack : style::kOneDigitBack;
    TextFrom(p, m.x - back, m.y - style::kMarkerTextRise, QString::asprintf("%d", band + 1));
}

void CChart::PaintFilterMarker(QPainter& p, int which, const QFont& letterFont) const {
    const Marker& m = filterMarkers[static_cast<std::size_t>(which)];
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(style::kFilterMarkerFill));
    p.drawRect(MarkerSquare(m));
    p.setPen(QColor::fromRgba(style::kMarkerText));
    p.setFont(letterFont);
    TextFrom(p, m.x - style::kLetterBack, m.y - style::kMarkerTextRise,
             QString::fromLatin1(which == 0 ? "H" : "L"));
}

void CChart::PaintCurves(QPainter& p) {
    const int y0 = ZeroDbY();
    Curve sum{};
    bool summed = false;
    auto add = [&](const Curve& curve) {
        for (std::size_t k = 0; k < kCurvePoints; ++k) {
            sum[k].setX(curve[k].x());
            sum[k].setY(sum[k].y() + curve[k].y() - y0);
        }
        summed = true;
    };

    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f) {
        if (FilterShown(f)) add(filterCurves[static_cast<std::size_t>(f)]);
    }
    const QFont numberFont = ChartFont(style::MarkerFamilies(), style::kBandNumberPixels);
    for (int b = 0; b < bandCount; ++b) {
        if (b == selectedBand || !BandShown(b)) continue;
        add(bandCurves[static_cast<std::size_t>(b)]);
        PaintBand(p, b, numberFont);
    }
    // The band being dragged lies on top of the others.
    if (BandShown(selectedBand)) {
        add(bandCurves[static_cast<std::size_t>(selectedBand)]);
        PaintBand(p, selectedBand, numberFont);
    }
    if (FilterShown(selectedFilter)) {
        const QRgb fill = selectedFilter == 0 ? style::kFirstFilterFill : style::kSecondFilterFill;
        FillPolygon(p, filterCurves[static_cast<std::size_t>(selectedFilter)], fill);
    }

    if (summed) {
        for (QPointF& point : sum) point.setY(point.y() + y0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(style::kSumCurve), style::kSumWidth));
        p.drawPolyline(sum.data(), static_cast<int>(kChartPointCount));
    }

    const QFont letterFont = ChartFont(style::MarkerFamilies(), style::kFilterLetterPixels);
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f) {
        if (FilterShown(f)) PaintFilterMarker(p, f, letterFont);
    }
    if (FilterShown(selectedFilter)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(style::kSelectedOutline), style::kOutlineWidth));
        p.drawRect(MarkerSquare(filterMarkers[static_cast<std::size_t>(selectedFilter)]));
    }
}

void CChart::Paint(QPainter& surface) {
    if (w <= 0 || h <= 0) return;
    // Drawn at the page surface's pixel density, so the curves and texts stay sharp on a
    // scaled screen; the painting itself is in chart pixels.
    const qreal ratio = surface.device() ? surface.device()->devicePixelRatioF() : 1.0;
    QImage chart(qRound(w * ratio), qRound(h * ratio), QImage::Format_ARGB32_Premultiplied);
    if (chart.isNull()) return;
    chart.setDevicePixelRatio(ratio);
    chart.fill(Qt::transparent);
    for (int b = 0; b < bandCount; ++b) {
        if (BandShown(b)) ComputeBand(b);
    }
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f) {
        if (FilterShown(f)) ComputeFilter(f);
    }
    {
        QPainter p(&chart);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        PaintGrid(p);
        PaintCurves(p);
    }
    surface.drawImage(QRect(x, y, w, h), chart);
}

// --- mouse ---

bool CChart::MouseDown(int px, int py) {
    if (!Inside(x, y, w, h, px, py)) return false;
    dragging = true;
    const int a = px - x, b = py - y;
    selectedFilter = -1;
    selectedBand = -1;
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f) {
        if (FilterShown(f) && MarkerHit(filterMarkers[static_cast<std::size_t>(f)], a, b)) {
            selectedFilter = f;
            return true;
        }
    }
    // A band that is not drawn has no marker to grab (its last position may be stale).
    for (int i = 0; i < bandCount; ++i) {
        if (BandShown(i) && MarkerHit(bandMarkers[static_cast<std::size_t>(i)], a, b)) {
            selectedBand = i;
            break;
        }
    }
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
        record_bytes::SaveU16(rec + eq_band::Gain,
                              static_cast<uint16_t>(static_cast<int16_t>(gain)));
    }
    if (pw > 0 && px <= a && a <= px + pw) {
        bandMarkers[i].x = a;
        record_bytes::SaveU16(rec + eq_band::FreqIndex, static_cast<uint16_t>(FreqIndexAtX(a)));
    }
}

void CChart::DragFilter(int a) {
    const auto i = static_cast<std::size_t>(selectedFilter);
    const int px = plotArea.x, pw = plotArea.w;
    if (pw <= 0 || a < px || a > px + pw) return;
    filterMarkers[i].x = a;
    record_bytes::SaveU16(filterRecords[i] + filter_rec::FreqIndex,
                          static_cast<uint16_t>(FreqIndexAtX(a)));
}

}  // namespace kdsp
