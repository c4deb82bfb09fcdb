// Direct drawing of the chart's axis-aligned lines and filled areas into its layers, in
// device pixels. The painter's anti-aliasing rasteriser is slow for these shapes: it costs
// about the square of a shape's width and hands its spans to a thread pool whose wake-up
// costs more than the work. These shapes are simple enough to cover exactly by hand: a
// rectangle with fractional edges, and the area between a curve and a level line, column by
// column with the partial pixel at each end blended by its coverage.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <span>

namespace kdsp::chart_raster {

// `target` is premultiplied ARGB32; `origin` is the device pixel of the chart plane that its
// pixel (0, 0) shows, so the same shape can go into a chart-sized layer or a smaller piece.
struct Target {
    QImage* image = nullptr;
    QPoint origin;
    QRect clip;  // chart-plane device pixels the shape may touch
};

// Blends `colour` (unpremultiplied ARGB) over the rectangle, each pixel by the share of it
// that the rectangle covers.
void FillRect(const Target& target, const QRectF& rect, QRgb colour);

// Blends `colour` over the area between the polyline `curve` (device pixels, x rising) and
// the row `level`, in every column the curve spans: the curve's height is taken at the
// column's centre.
void FillToLevel(const Target& target, std::span<const QPointF> curve, double level,
                 QRgb colour);

// Blends `colour` along the polyline `curve` as a line `width` device pixels thick: in each
// column the span the line crosses there, as thick as the line measured across its slope.
void StrokeCurve(const Target& target, std::span<const QPointF> curve, double width,
                 QRgb colour);

// The device pixels FillToLevel touches for that curve, before the clip.
QRect FillBounds(std::span<const QPointF> curve, double level);

}  // namespace kdsp::chart_raster
