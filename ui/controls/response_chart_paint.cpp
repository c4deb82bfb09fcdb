// Painting of the response chart: the cached base layer (grid, labels, fills of the bands
// not being moved), then the live part (the selected band's and filter's fills, the sum),
// then the markers over everything.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/controls/response_chart.h"
#include "ui/controls/response_chart_style.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp {

namespace {

namespace style = chart_style;

QFont ChartFont(const QStringList& families, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString FrequencyLabel(int hz) {
    return hz < 1000 ? QString::asprintf("%dHz", hz) : QString::asprintf("%dK", hz / 1000);
}

// The text's box laid out from (x, y), moved inside (0, 0, w, h).
QRect BoxInside(const QFontMetrics& fm, int x, int y, const QString& text, int w, int h) {
    QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    box.moveLeft(std::clamp(box.left(), 0, std::max(0, w - box.width())));
    box.moveTop(std::clamp(box.top(), 0, std::max(0, h - box.height())));
    return box;
}

template <class T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Perceived brightness of the band colour decides between dark and light digits.
QRgb DigitColour(QRgb fill) {
    const int level = (299 * qRed(fill) + 587 * qGreen(fill) + 114 * qBlue(fill)) / 1000;
    return level > style::kLightColourLevel ? style::kDarkDigit : style::kLightDigit;
}

}  // namespace

QRect CChart::PlotRect() const {
    return {plotArea.x, plotArea.y, std::max(0, plotArea.w), std::max(0, plotArea.h)};
}

std::vector<CChart::Label> CChart::Labels() const {
    const QFontMetrics fm(ChartFont(SharedFontFamilies(), style::kLabelPixels));
    const int bottom = plotArea.y + plotArea.h;
    std::vector<Label> labels;
    for (const int hz : style::kMajorFrequencies) {
        const QString text = FrequencyLabel(hz);
        const int gx = XOf(static_cast<float>(hz));
        labels.push_back({text, BoxInside(fm, gx - style::kFreqLabelBack, bottom, text, w, h)});
    }
    for (const int db : style::kMajorDb) {
        const QString text = QString::asprintf("%ddB", db);
        labels.push_back({text, BoxInside(fm, plotArea.x + plotArea.w + style::kDbLabelGap,
                                          GridY(db) - style::kDbLabelRise, text, w, h)});
    }
    return labels;
}

void CChart::PaintGrid(QPainter& p) const {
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

    p.setPen(QPen(QColor::fromRgba(style::kMajorLine), style::kMajorWidth));
    for (const int hz : style::kMajorFrequencies) {
        const int gx = XOf(static_cast<float>(hz));
        p.drawLine(QPointF(gx, bottom), QPointF(gx, py));
    }
    for (const int db : style::kMajorDb) {
        const int gy = GridY(db);
        p.drawLine(QPointF(px, gy), QPointF(px + pw, gy));
    }

    p.setFont(ChartFont(SharedFontFamilies(), style::kLabelPixels));
    p.setPen(QColor::fromRgba(style::kLabelText));
    for (const Label& label : Labels()) {
        p.drawText(label.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
    }
}

// The band's area between its curve and the 0 dB line, only where the two part, traced
// right to left: the anti-aliasing rasteriser inserts each row's cells searching from the
// left, so an outline that runs leftwards costs it far less.
void CChart::PaintBandFill(QPainter& p, int band) const {
    const Curve& c = bandCurves[static_cast<std::size_t>(band)];
    const double y0 = ZeroDbY();
    std::size_t first = kChartPointCount, last = 0;
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        if (std::abs(c[k].y() - y0) <= style::kFlatDeviation) continue;
        first = std::min(first, k);
        last = k;
    }
    if (first == kChartPointCount) return;
    const std::size_t lo = first > 0 ? first - 1 : 0;
    const std::size_t hi = std::min(last + 1, kChartPointCount - 1);
    const double top = plotArea.y - style::kPlotSlack;
    const double floor = plotArea.y + plotArea.h + style::kPlotSlack;
    QPolygonF shape;
    shape.reserve(static_cast<qsizetype>(hi - lo + 3));
    shape << QPointF(c[lo].x(), y0) << QPointF(c[hi].x(), y0);
    for (std::size_t k = hi + 1; k-- > lo;)
        shape << QPointF(c[k].x(), std::clamp(c[k].y(), top, floor));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(style::kBandColours[static_cast<std::size_t>(band)]));
    p.drawPolygon(shape);
}

std::string CChart::BaseKey(qreal ratio) const {
    std::string key;
    AppendBytes(key, ratio);
    AppendBytes(key, w);
    AppendBytes(key, h);
    AppendBytes(key, selectedBand);
    for (int b = 0; b < bandCount; ++b) {
        if (b == selectedBand || !BandShown(b)) continue;
        AppendBytes(key, b);
        key.append(reinterpret_cast<const char*>(bandRecords[static_cast<std::size_t>(b)]),
                   eq_band::kSize);
    }
    return key;
}

const QImage& CChart::BaseLayer(qreal ratio) {
    std::string key = BaseKey(ratio);
    if (!baseLayer_.isNull() && key == baseKey_) return baseLayer_;
    baseLayer_ = QImage(qRound(w * ratio), qRound(h * ratio), QImage::Format_ARGB32_Premultiplied);
    baseKey_.clear();
    if (baseLayer_.isNull()) return baseLayer_;  // allocation failed: no grid this time
    baseLayer_.setDevicePixelRatio(ratio);
    baseLayer_.fill(Qt::transparent);
    QPainter p(&baseLayer_);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintGrid(p);
    p.setClipRect(PlotRect());
    for (int b = 0; b < bandCount; ++b) {
        if (b != selectedBand && BandShown(b)) PaintBandFill(p, b);
    }
    baseKey_ = std::move(key);
    return baseLayer_;
}

// The selected filter's area between its curve and the plot's floor, right to left as the
// band fills; the stretch where the curve lies on or below the floor adds nothing.
void CChart::PaintLiveCurves(QPainter& p) const {
    if (BandShown(selectedBand)) PaintBandFill(p, selectedBand);
    if (FilterShown(selectedFilter)) {
        const Curve& c = filterCurves[static_cast<std::size_t>(selectedFilter)];
        const double top = plotArea.y - style::kPlotSlack;
        const double floor = plotArea.y + plotArea.h;
        std::size_t first = kChartPointCount, last = 0;
        for (std::size_t k = 0; k < kChartPointCount; ++k) {
            if (c[k].y() >= floor) continue;
            first = std::min(first, k);
            last = k;
        }
        if (first < kChartPointCount) {
            const std::size_t lo = first > 0 ? first - 1 : 0;
            const std::size_t hi = std::min(last + 1, kChartPointCount - 1);
            QPolygonF shape;
            shape.reserve(static_cast<qsizetype>(hi - lo + 3));
            shape << QPointF(c[lo].x(), floor) << QPointF(c[hi].x(), floor);
            for (std::size_t k = hi + 1; k-- > lo;)
                shape << QPointF(c[k].x(), std::clamp(c[k].y(), top, floor));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(selectedFilter == 0 ? style::kFirstFilterFill
                                                            : style::kSecondFilterFill));
            p.drawPolygon(shape);
        }
    }
    PaintSum(p);
}

// Deviations from the 0 dB line added up: the filters first, then the bands in index order.
void CChart::PaintSum(QPainter& p) const {
    const double y0 = ZeroDbY();
    std::array<QPointF, kChartPointCount> sum{};
    bool summed = false;
    auto add = [&](const Curve& curve) {
        for (std::size_t k = 0; k < kChartPointCount; ++k) {
            sum[k].setX(curve[k].x());
            sum[k].setY(sum[k].y() + curve[k].y() - y0);
        }
        summed = true;
    };
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f)
        if (FilterShown(f)) add(filterCurves[static_cast<std::size_t>(f)]);
    for (int b = 0; b < bandCount; ++b)
        if (BandShown(b)) add(bandCurves[static_cast<std::size_t>(b)]);
    if (!summed) return;
    const double top = plotArea.y - style::kPlotSlack;
    const double floor = plotArea.y + plotArea.h + style::kPlotSlack;
    for (QPointF& point : sum) point.setY(std::clamp(point.y() + y0, top, floor));
    p.setBrush(Qt::NoBrush);
    QPen pen(QColor::fromRgba(style::kSumCurve), style::kSumWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Pieces share their end points, so the line runs on without a gap.
    for (std::size_t start = 0; start + 1 < kChartPointCount; start += style::kSumPiecePoints) {
        const std::size_t count = std::min(style::kSumPiecePoints + 1, kChartPointCount - start);
        p.drawPolyline(sum.data() + start, static_cast<int>(count));
    }
}

// Laid out with the font it is drawn in, so its size is known before the first drawing.
const QStaticText& CChart::MarkerText(std::size_t slot, const QFont& font) const {
    QStaticText& text = markerTexts_[slot];
    if (text.text().isEmpty()) {
        text.setText(slot < kMaxBands ? QString::number(slot + 1)
                                      : QString::fromLatin1(slot == kMaxBands ? "H" : "L"));
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font);
    }
    return text;
}

void CChart::PaintBandDot(QPainter& p, int band) const {
    const auto i = static_cast<std::size_t>(band);
    const Marker& m = bandDots[i];
    const QRgb fill = style::kBandColours[i] | 0xFF000000u;
    const bool held = band == selectedBand;
    p.setPen(held ? QPen(QColor::fromRgba(style::kSelectedOutline), style::kOutlineWidth)
                  : QPen(QColor::fromRgba(style::kMarkerOutline), style::kMarkerOutlineWidth));
    p.setBrush(QColor::fromRgba(fill));
    p.drawEllipse(QPointF(m.x, m.y), style::kDotRadius, style::kDotRadius);
    const QStaticText& text = MarkerText(i, p.font());
    const QSizeF size = text.size();
    p.setPen(QColor::fromRgba(DigitColour(fill)));
    p.drawStaticText(QPointF(m.x - size.width() / 2, m.y - size.height() / 2), text);
}

void CChart::PaintFilterSquare(QPainter& p, int which) const {
    const auto i = static_cast<std::size_t>(which);
    const Marker& m = filterSquares[i];
    const QRectF square(m.x - style::kMarkerHalf, m.y - style::kMarkerHalf, 2 * style::kMarkerHalf,
                        2 * style::kMarkerHalf);
    const bool held = which == selectedFilter;
    p.setPen(held ? QPen(QColor::fromRgba(style::kSelectedOutline), style::kOutlineWidth)
                  : QPen(QColor::fromRgba(style::kMarkerOutline), style::kMarkerOutlineWidth));
    p.setBrush(QColor::fromRgba(style::kFilterMarkerFill));
    p.drawRect(square);
    const QStaticText& text = MarkerText(kMaxBands + i, p.font());
    const QSizeF size = text.size();
    p.setPen(QColor::fromRgba(style::kDarkDigit));
    p.drawStaticText(QPointF(m.x - size.width() / 2, m.y - size.height() / 2), text);
}

// Over the curves: the bands in index order, the filter squares, the held band last.
void CChart::PaintMarkers(QPainter& p) const {
    p.setFont(ChartFont(style::MarkerFamilies(), style::kBandNumberPixels));
    for (int b = 0; b < bandCount; ++b)
        if (b != selectedBand && BandShown(b)) PaintBandDot(p, b);
    p.setFont(ChartFont(style::MarkerFamilies(), style::kFilterLetterPixels));
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f)
        if (f != selectedFilter && FilterShown(f)) PaintFilterSquare(p, f);
    if (FilterShown(selectedFilter)) PaintFilterSquare(p, selectedFilter);
    p.setFont(ChartFont(style::MarkerFamilies(), style::kBandNumberPixels));
    if (BandShown(selectedBand)) PaintBandDot(p, selectedBand);
}

void CChart::Paint(QPainter& surface) {
    if (w <= 0 || h <= 0) return;
    const qreal ratio = surface.device() ? surface.device()->devicePixelRatioF() : 1.0;
    UpdateCurves();
    ComputeMarkers();
    const QImage& base = BaseLayer(ratio);
    surface.save();
    surface.translate(x, y);
    if (!base.isNull()) surface.drawImage(QPointF(0, 0), base);
    surface.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    surface.save();
    surface.setClipRect(PlotRect(), Qt::IntersectClip);
    PaintLiveCurves(surface);
    surface.restore();
    PaintMarkers(surface);
    surface.restore();
}

}  // namespace kdsp
