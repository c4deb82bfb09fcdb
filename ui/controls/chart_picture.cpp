#include "ui/controls/chart_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <filesystem>

#include "core/preset_file.h"
#include "core/value_scales.h"
#include "eq/eq_import.h"
#include "ui/controls/response_chart.h"
#include "ui/controls/response_chart_style.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp {
namespace {

constexpr double kCompareWidth = 2.0;
constexpr int kLegendPixels = 11;
constexpr int kLegendLine = 18;  // length of the curve sample before each text
constexpr int kLegendInset = 6;

// The chart reads its records in place: it is given a copy of the image to point into.
void Bind(CChart& chart, ParameterImage& image, const eq::EqPage& page, int w, int h) {
    const EqualizerRange& eq = EqualizerOf(page.eq);
    chart.SetRect(0, 0, w, h);
    chart.BindBands(&image.bytes[eq.offset], static_cast<int>(eq.bandCount));
    uint32_t mask = BandMask(image, eq);
    if (page.hpf) {
        chart.BindFilter(0, &image.bytes[FilterOffset(*page.hpf)]);
        mask |= CChart::kFirstFilterBit;
    }
    if (page.lpf) {
        chart.BindFilter(1, &image.bytes[FilterOffset(*page.lpf)]);
        mask |= CChart::kSecondFilterBit;
    }
    chart.showMask = mask;
}

void PaintCompareCurve(QPainter& p, const CChart& chart, const ParameterImage& image,
                       const eq::EqPage& page) {
    QPolygonF line;
    const QRect plot = chart.PlotRect();
    for (const float hz : ChartFrequencies()) {
        const double y = chart.YOf(eq::PageResponseDb(image, page, hz));
        line << QPointF(chart.XExactOf(hz),
                        std::clamp<double>(y, plot.top() - 3, plot.bottom() + 3));
    }
    p.save();
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(kCompareCurve), kCompareWidth));
    p.drawPolyline(line);
    p.restore();
}

void PaintLegend(QPainter& p, const CChart& chart, const ChartPicture& picture) {
    QFont font;
    font.setFamilies(SharedFontFamilies());
    font.setPixelSize(kLegendPixels);
    p.save();
    p.setFont(font);
    const QFontMetrics fm(font);
    const QRect plot = chart.PlotRect();
    const std::array<std::pair<QRgb, QString>, 2> rows{
        {{chart_style::kSumCurve, picture.label}, {kCompareCurve, picture.compareLabel}}};
    int y = plot.top() + kLegendInset + fm.ascent() / 2;
    for (const auto& [colour, text] : rows) {
        const int x = plot.left() + kLegendInset;
        p.setPen(QPen(QColor::fromRgba(colour), chart_style::kSumWidth));
        p.drawLine(x, y, x + kLegendLine, y);
        p.setPen(QColor::fromRgba(chart_style::kLabelText));
        p.drawText(QPoint(x + kLegendLine + kLegendInset, y + fm.ascent() / 2 - 1), text);
        y += fm.height() + 2;
    }
    p.restore();
}

QByteArray SvgBytes(const ChartPicture& picture) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(picture.width, picture.height));
    svg.setViewBox(QRect(0, 0, picture.width, picture.height));
    svg.setTitle(QStringLiteral("Response chart"));
    QPainter p(&svg);
    PaintChartPicture(p, picture);
    p.end();
    return buffer.data();
}

QByteArray PngBytes(const ChartPicture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderChartImage(picture).save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace

void PaintChartPicture(QPainter& painter, const ChartPicture& picture) {
    if (!picture.image || !picture.page) return;
    ParameterImage image = *picture.image;
    CChart chart;
    Bind(chart, image, *picture.page, picture.width, picture.height);
    painter.fillRect(QRect(0, 0, picture.width, picture.height),
                     QColor::fromRgba(kChartPictureGround));
    chart.Paint(painter);
    if (!picture.compare) return;
    PaintCompareCurve(painter, chart, *picture.compare, *picture.page);
    PaintLegend(painter, chart, picture);
}

QImage RenderChartImage(const ChartPicture& picture) {
    QImage out(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    QPainter p(&out);
    PaintChartPicture(p, picture);
    p.end();
    return out;
}

std::optional<std::string> WriteChartPicture(const QString& file, const ChartPicture& picture) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return file.toStdString() + ": a chart picture is a .png or an .svg file";
    const QByteArray bytes = suffix == QLatin1String("svg") ? SvgBytes(picture) : PngBytes(picture);
    if (bytes.isEmpty()) return file.toStdString() + ": the picture could not be drawn";
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const PresetWriteResult written = ReplaceFile(std::filesystem::path(file.toStdU16String()),
                                                  {data, static_cast<std::size_t>(bytes.size())});
    if (!written.ok) return written.error;
    return std::nullopt;
}

}  // namespace kdsp
