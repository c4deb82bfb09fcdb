// Painting of the response chart: the cached base layer (grid, labels, fills of the bands
// not being moved), then the live part (the selected band's and filter's fills, the sum),
// then the markers over everything.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>

#include "ui/controls/chart_raster.h"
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

// Axis-aligned lines drawn as the anti-aliasing painter would stroke them with square caps:
// the rectangle the pen covers, each pixel by its share.
void CChart::PaintGridLines(const chart_raster::Target& t, qreal ratio) const {
    const double px = plotArea.x, py = plotArea.y, pw = plotArea.w, ph = plotArea.h;
    auto device = [ratio](double left, double top, double width, double height) {
        return QRectF(left * ratio, top * ratio, width * ratio, height * ratio);
    };
    auto vertical = [&](int gx, double pen, QRgb colour) {
        chart_raster::FillRect(t, device(gx - pen / 2, py - pen / 2, pen, ph + pen), colour);
    };
    auto horizontal = [&](int gy, double pen, QRgb colour) {
        chart_raster::FillRect(t, device(px - pen / 2, gy - pen / 2, pw + pen, pen), colour);
    };
    for (const int hz : style::kMinorFrequencies)
        vertical(XOf(static_cast<float>(hz)), style::kMinorWidth, style::kMinorLine);
    for (const int db : style::kMinorDb) horizontal(GridY(db), style::kMinorWidth, style::kMinorLine);

    // The border's four sides meet without overlapping, as one stroked rectangle does.
    const double b = style::kBorderWidth, half = b / 2;
    chart_raster::FillRect(t, device(px - half, py - half, pw + b, b), style::kBorder);
    chart_raster::FillRect(t, device(px - half, py + ph - half, pw + b, b), style::kBorder);
    chart_raster::FillRect(t, device(px - half, py + half, b, ph - b), style::kBorder);
    chart_raster::FillRect(t, device(px + pw - half, py + half, b, ph - b), style::kBorder);

    for (const int hz : style::kMajorFrequencies)
        vertical(XOf(static_cast<float>(hz)), style::kMajorWidth, style::kMajorLine);
    for (const int db : style::kMajorDb) horizontal(GridY(db), style::kMajorWidth, style::kMajorLine);
}

void CChart::PaintLabels(QPainter& p) const {
    p.setFont(ChartFont(SharedFontFamilies(), style::kLabelPixels));
    p.setPen(QColor::fromRgba(style::kLabelText));
    for (const Label& label : Labels()) {
        p.drawText(label.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
    }
}

// The plot in device pixels: no fill reaches past it.
QRect CChart::DevicePlot(qreal ratio) const {
    const QRect plot = PlotRect();
    const QPoint topLeft(std::ceil(plot.left() * ratio), std::ceil(plot.top() * ratio));
    const QPoint end(std::floor((plot.left() + plot.width()) * ratio),
                     std::floor((plot.top() + plot.height()) * ratio));
    return QRect(topLeft, end - QPoint(1, 1));
}

// The stretch of curve `c` that `drawn` says is visible, with one point more on each side,
// in device pixels and clamped just beyond the plot.
std::size_t CChart::DeviceCurve(const Curve& c, qreal ratio, const std::function<bool(double)>& drawn,
                                std::array<QPointF, kChartPointCount>& out) const {
    std::size_t first = kChartPointCount, last = 0;
    for (std::size_t k = 0; k < kChartPointCount; ++k) {
        if (!drawn(c[k].y())) continue;
        first = std::min(first, k);
        last = k;
    }
    if (first == kChartPointCount) return 0;
    const std::size_t lo = first > 0 ? first - 1 : 0;
    const std::size_t hi = std::min(last + 1, kChartPointCount - 1);
    const double top = plotArea.y - style::kPlotSlack;
    const double floor = plotArea.y + plotArea.h + style::kPlotSlack;
    for (std::size_t k = lo; k <= hi; ++k)
        out[k - lo] = QPointF(c[k].x() * ratio, std::clamp(c[k].y(), top, floor) * ratio);
    return hi - lo + 1;
}

// The band's area between its curve and the 0 dB line, only where the two part.
void CChart::PaintBandFill(const chart_raster::Target& t, int band, qreal ratio) const {
    const double y0 = ZeroDbY();
    std::array<QPointF, kChartPointCount> points;
    const std::size_t n = DeviceCurve(
        bandCurves[static_cast<std::size_t>(band)], ratio,
        [y0](double y) { return std::abs(y - y0) > style::kFlatDeviation; }, points);
    if (n < 2) return;
    chart_raster::FillToLevel(t, std::span(points.data(), n), y0 * ratio,
                              style::kBandColours[static_cast<std::size_t>(band)]);
}

// The selected filter's area between its curve and the plot's floor; the stretch where the
// curve lies on or below the floor adds nothing.
void CChart::PaintFilterFill(const chart_raster::Target& t, int which, qreal ratio) const {
    const double floor = plotArea.y + plotArea.h;
    std::array<QPointF, kChartPointCount> points;
    const std::size_t n =
        DeviceCurve(filterCurves[static_cast<std::size_t>(which)], ratio,
                    [floor](double y) { return y < floor; }, points);
    if (n < 2) return;
    chart_raster::FillToLevel(t, std::span(points.data(), n), floor * ratio,
                              which == 0 ? style::kFirstFilterFill : style::kSecondFilterFill);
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

// Grid and labels: they change only with the chart's size and the pixel density.
const QImage& CChart::GridLayer(qreal ratio) {
    if (!gridLayer_.isNull() && gridLayer_.devicePixelRatio() == ratio) return gridLayer_;
    gridLayer_ = QImage(qRound(w * ratio), qRound(h * ratio), QImage::Format_ARGB32_Premultiplied);
    if (gridLayer_.isNull()) return gridLayer_;  // allocation failed: no grid this time
    gridLayer_.setDevicePixelRatio(ratio);
    gridLayer_.fill(Qt::transparent);
    PaintGridLines({&gridLayer_, QPoint(0, 0), gridLayer_.rect()}, ratio);
    QPainter p(&gridLayer_);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintLabels(p);
    return gridLayer_;
}

// The grid layer with the fills of the shown bands but the selected one over it.
const QImage& CChart::BaseLayer(qreal ratio) {
    std::string key = BaseKey(ratio);
    if (!baseLayer_.isNull() && key == baseKey_) return baseLayer_;
    baseKey_.clear();
    const QImage& grid = GridLayer(ratio);
    if (grid.isNull()) return baseLayer_ = QImage();
    if (baseLayer_.size() != grid.size() || baseLayer_.bytesPerLine() != grid.bytesPerLine())
        baseLayer_ = QImage(grid.size(), QImage::Format_ARGB32_Premultiplied);
    if (baseLayer_.isNull()) return baseLayer_;
    baseLayer_.setDevicePixelRatio(ratio);
    std::memcpy(baseLayer_.bits(), grid.constBits(), static_cast<std::size_t>(grid.sizeInBytes()));
    const chart_raster::Target t{&baseLayer_, QPoint(0, 0), DevicePlot(ratio)};
    for (int b = 0; b < bandCount; ++b) {
        if (b != selectedBand && BandShown(b)) PaintBandFill(t, b, ratio);
    }
    baseKey_ = std::move(key);
    return baseLayer_;
}

// The live part drawn straight into the surface where the painter allows it (an image,
// scaled and moved only), clipped to the painter's clip; otherwise into a piece of the
// plot's size that the painter lays over the chart.
void CChart::PaintLive(QPainter& p, qreal ratio,
                       const std::function<void(const chart_raster::Target&)>& draw) {
    const QRect plot = DevicePlot(ratio);
    QPaintDevice* device = p.device();
    const QTransform toDevice = p.deviceTransform();
    if (device && device->devType() == QInternal::Image &&
        static_cast<QImage*>(device)->format() == QImage::Format_ARGB32_Premultiplied &&
        toDevice.type() <= QTransform::TxScale && toDevice.m11() == ratio &&
        toDevice.m22() == ratio) {
        QImage* image = static_cast<QImage*>(device);
        const QPointF shift = toDevice.map(QPointF(0, 0));
        const QPoint origin(-qRound(shift.x()), -qRound(shift.y()));
        const QRegion clip =
            p.hasClipping() ? QTransform::fromScale(ratio, ratio).map(p.clipRegion()) : QRegion(plot);
        for (const QRect& r : clip) {
            const QRect area = r & plot;
            if (!area.isEmpty()) draw({image, origin, area});
        }
        return;
    }
    if (livePiece_.size() != plot.size())
        livePiece_ = QImage(plot.size(), QImage::Format_ARGB32_Premultiplied);
    if (livePiece_.isNull()) return;
    livePiece_.fill(Qt::transparent);
    draw({&livePiece_, plot.topLeft(), plot});
    p.drawImage(QRectF(plot.left() / ratio, plot.top() / ratio, plot.width() / ratio,
                       plot.height() / ratio),
                livePiece_, QRectF(livePiece_.rect()));
}

// The selected band's and filter's fills, then the sum over them.
void CChart::PaintLiveCurves(QPainter& p, qreal ratio) {
    std::array<QPointF, kChartPointCount> sum;
    const bool summed = SumCurve(ratio, sum);
    PaintLive(p, ratio, [&](const chart_raster::Target& t) {
        if (BandShown(selectedBand)) PaintBandFill(t, selectedBand, ratio);
        if (FilterShown(selectedFilter)) PaintFilterFill(t, selectedFilter, ratio);
        if (summed) chart_raster::StrokeCurve(t, sum, style::kSumWidth * ratio, style::kSumCurve);
    });
}

// Deviations from the 0 dB line added up, the filters first, then the bands in index order;
// in device pixels, clamped just beyond the plot. False when nothing is shown.
bool CChart::SumCurve(qreal ratio, std::array<QPointF, kChartPointCount>& sum) const {
    const double y0 = ZeroDbY();
    sum.fill(QPointF());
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
    const double top = plotArea.y - style::kPlotSlack;
    const double floor = plotArea.y + plotArea.h + style::kPlotSlack;
    for (QPointF& point : sum)
        point = QPointF(point.x() * ratio, std::clamp(point.y() + y0, top, floor) * ratio);
    return summed;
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

void CChart::DrawBandDot(QPainter& p, std::size_t band, bool held, QPointF centre) const {
    const QRgb fill = style::kBandColours[band] | 0xFF000000u;
    p.setFont(ChartFont(style::MarkerFamilies(), style::kBandNumberPixels));
    p.setPen(held ? QPen(QColor::fromRgba(style::kSelectedOutline), style::kOutlineWidth)
                  : QPen(QColor::fromRgba(style::kMarkerOutline), style::kMarkerOutlineWidth));
    p.setBrush(QColor::fromRgba(fill));
    p.drawEllipse(centre, style::kDotRadius, style::kDotRadius);
    const QStaticText& text = MarkerText(band, p.font());
    const QSizeF size = text.size();
    p.setPen(QColor::fromRgba(DigitColour(fill)));
    p.drawStaticText(centre - QPointF(size.width() / 2, size.height() / 2), text);
}

void CChart::DrawFilterSquare(QPainter& p, std::size_t which, bool held, QPointF centre) const {
    const QRectF square(centre.x() - style::kMarkerHalf, centre.y() - style::kMarkerHalf,
                        2 * style::kMarkerHalf, 2 * style::kMarkerHalf);
    p.setFont(ChartFont(style::MarkerFamilies(), style::kFilterLetterPixels));
    p.setPen(held ? QPen(QColor::fromRgba(style::kSelectedOutline), style::kOutlineWidth)
                  : QPen(QColor::fromRgba(style::kMarkerOutline), style::kMarkerOutlineWidth));
    p.setBrush(QColor::fromRgba(style::kFilterMarkerFill));
    p.drawRect(square);
    const QStaticText& text = MarkerText(kMaxBands + which, p.font());
    const QSizeF size = text.size();
    p.setPen(QColor::fromRgba(style::kDarkDigit));
    p.drawStaticText(centre - QPointF(size.width() / 2, size.height() / 2), text);
}

// A marker drawn once per look (slot, held or not, pixel density) and copied from then on:
// 17 anti-aliased outlines and texts at every drag step cost more than the rest of it.
const QImage& CChart::MarkerSprite(std::size_t slot, bool held, qreal ratio) const {
    QImage& sprite = markerSprites_[2 * slot + (held ? 1 : 0)];
    if (!sprite.isNull() && sprite.devicePixelRatio() == ratio) return sprite;
    const int side = 2 * style::kSpriteHalf;
    sprite = QImage(qRound(side * ratio), qRound(side * ratio), QImage::Format_ARGB32_Premultiplied);
    if (sprite.isNull()) return sprite;
    sprite.setDevicePixelRatio(ratio);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPointF centre(style::kSpriteHalf, style::kSpriteHalf);
    if (slot < kMaxBands)
        DrawBandDot(p, slot, held, centre);
    else
        DrawFilterSquare(p, slot - kMaxBands, held, centre);
    return sprite;
}

void CChart::PaintMarker(QPainter& p, std::size_t slot, bool held, const Marker& at,
                         qreal ratio) const {
    const QImage& sprite = MarkerSprite(slot, held, ratio);
    if (!sprite.isNull())
        p.drawImage(QPointF(at.x - style::kSpriteHalf, at.y - style::kSpriteHalf), sprite);
}

// Over the curves: the bands in index order, the filter squares, the held band last.
void CChart::PaintMarkers(QPainter& p, qreal ratio) const {
    auto band = [&](int b) {
        const auto i = static_cast<std::size_t>(b);
        PaintMarker(p, i, b == selectedBand, bandDots[i], ratio);
    };
    auto filter = [&](int f) {
        const auto i = static_cast<std::size_t>(f);
        PaintMarker(p, kMaxBands + i, f == selectedFilter, filterSquares[i], ratio);
    };
    for (int b = 0; b < bandCount; ++b)
        if (b != selectedBand && BandShown(b)) band(b);
    for (int f = 0; f < static_cast<int>(kMaxFilters); ++f)
        if (f != selectedFilter && FilterShown(f)) filter(f);
    if (FilterShown(selectedFilter)) filter(selectedFilter);
    if (BandShown(selectedBand)) band(selectedBand);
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
    PaintLiveCurves(surface, ratio);
    surface.restore();
    PaintMarkers(surface, ratio);
    surface.restore();
}

}  // namespace kdsp
