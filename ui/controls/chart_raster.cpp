#include "ui/controls/chart_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kdsp::chart_raster {

namespace {

// x times a / 255 on each of the four premultiplied channels at once.
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

// Source over: `src` premultiplied, already scaled by its coverage.
inline void Blend(uint32_t& dst, uint32_t src) {
    dst = src + ByteMul(dst, 255u - (src >> 24));
}

// The share of pixel row or column [p, p + 1) inside [lo, hi], as 0..255.
inline uint32_t Coverage(int p, double lo, double hi) {
    const double inside = std::min(hi, p + 1.0) - std::max(lo, static_cast<double>(p));
    return inside <= 0 ? 0u : static_cast<uint32_t>(std::lround(std::min(inside, 1.0) * 255.0));
}

// The chart-plane pixels the target can take: its clip and its image.
QRect Writable(const Target& t) {
    if (!t.image || t.image->isNull()) return {};
    return t.clip & QRect(t.origin, t.image->size());
}

// The target's pixels addressed in chart-plane coordinates; the image is detached once here,
// not at every row.
class Pixels {
  public:
    explicit Pixels(const Target& t)
        : bits_(t.image->bits()), stride_(t.image->bytesPerLine()), origin_(t.origin) {}
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(bits_ + static_cast<qsizetype>(y - origin_.y()) * stride_) -
               origin_.x();
    }
    uint32_t& At(int x, int y) const { return Row(y)[x]; }

  private:
    uchar* bits_;
    qsizetype stride_;
    QPoint origin_;
};

// One column from `top` to `bottom` (chart-plane rows): the rows wholly inside at full
// strength, the two end rows by their share.
void FillColumn(const Pixels& px, const QRect& area, int x, double top, double bottom,
                uint32_t colour) {
    if (!(bottom > top)) return;
    const int firstRow = static_cast<int>(std::floor(top));
    const int lastRow = static_cast<int>(std::ceil(bottom)) - 1;
    const int first = std::max(area.top(), firstRow);
    const int last = std::min(area.bottom(), lastRow);
    for (int y = first; y <= last; ++y) {
        uint32_t& dst = px.At(x, y);
        if (y != firstRow && y != lastRow) {
            Blend(dst, colour);
            continue;
        }
        const uint32_t share = Coverage(y, top, bottom);
        if (share) Blend(dst, share == 255 ? colour : ByteMul(colour, share));
    }
}

// Calls `column(pixels, area, x, y, slope)` for every writable column whose centre the curve
// spans, with the curve's height and slope there.
template <class Column>
void ForEachColumn(const Target& target, std::span<const QPointF> curve, Column column) {
    const QRect area = Writable(target);
    if (area.isEmpty() || curve.size() < 2) return;
    const Pixels px(target);
    const int first = std::max(area.left(), static_cast<int>(std::ceil(curve.front().x() - 0.5)));
    const int last = std::min(area.right(), static_cast<int>(std::floor(curve.back().x() - 0.5)));
    std::size_t segment = 0;
    for (int x = first; x <= last; ++x) {
        const double centre = x + 0.5;
        while (segment + 2 < curve.size() && curve[segment + 1].x() < centre) ++segment;
        const QPointF& a = curve[segment];
        const QPointF& b = curve[segment + 1];
        const double run = b.x() - a.x();
        const double slope = run > 0 ? (b.y() - a.y()) / run : 0.0;
        column(px, area, x, run > 0 ? a.y() + slope * (centre - a.x()) : b.y(), slope);
    }
}

}  // namespace

void FillRect(const Target& target, const QRectF& rect, QRgb colour) {
    const QRect area = Writable(target) & rect.toAlignedRect();
    if (area.isEmpty()) return;
    const uint32_t premultiplied = qPremultiply(colour);
    const Pixels px(target);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uint32_t rowShare = Coverage(y, rect.top(), rect.bottom());
        if (!rowShare) continue;
        uint32_t* row = px.Row(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const uint32_t share = rowShare * Coverage(x, rect.left(), rect.right()) / 255;
            if (share) Blend(row[x], ByteMul(premultiplied, share));
        }
    }
}

void FillToLevel(const Target& target, std::span<const QPointF> curve, double level,
                 QRgb colour) {
    const uint32_t premultiplied = qPremultiply(colour);
    ForEachColumn(target, curve, [&](const Pixels& px, const QRect& area, int x, double y, double) {
        FillColumn(px, area, x, std::min(y, level), std::max(y, level), premultiplied);
    });
}

void StrokeCurve(const Target& target, std::span<const QPointF> curve, double width,
                 QRgb colour) {
    const uint32_t premultiplied = qPremultiply(colour);
    ForEachColumn(target, curve, [&](const Pixels& px, const QRect& area, int x, double y, double slope) {
        const double half = width * std::sqrt(1 + slope * slope) / 2;
        FillColumn(px, area, x, y - half, y + half, premultiplied);
    });
}

QRect FillBounds(std::span<const QPointF> curve, double level) {
    if (curve.empty()) return {};
    double top = level, bottom = level;
    for (const QPointF& p : curve) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const int left = static_cast<int>(std::floor(curve.front().x()));
    const int right = static_cast<int>(std::ceil(curve.back().x()));
    const int upper = static_cast<int>(std::floor(top));
    const int lower = static_cast<int>(std::ceil(bottom));
    return QRect(QPoint(left, upper), QPoint(right, lower));
}

}  // namespace kdsp::chart_raster
