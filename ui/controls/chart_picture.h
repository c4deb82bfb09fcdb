// An equalizer page's response chart as a picture file: the chart's own drawing, at any
// size, on the dark ground it has on the pages; optionally another preset's sum curve drawn
// over it in another colour, with a legend naming both. PNG, or SVG through Qt's SVG
// generator (the chart's cached grid layer goes in as an embedded bitmap, the curves and
// markers as shapes). Needs a QGuiApplication.
#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "core/parameter_image.h"
#include "eq/eq_pages.h"

class QPainter;

namespace kdsp {

inline constexpr int kChartPictureMinWidth = 120;
inline constexpr int kChartPictureMinHeight = 80;
inline constexpr int kChartPictureMaxSide = 8192;
inline constexpr QRgb kChartPictureGround = 0xFF1C1F24;
inline constexpr QRgb kCompareCurve = 0xFF00C8FF;

struct ChartPicture {
    const ParameterImage* image = nullptr;
    const eq::EqPage* page = nullptr;
    int width = 1000;
    int height = 250;
    const ParameterImage* compare = nullptr;  // its sum curve drawn over the chart
    QString label;                            // legend texts, shown with a comparison
    QString compareLabel;
};

void PaintChartPicture(QPainter& painter, const ChartPicture& picture);
QImage RenderChartImage(const ChartPicture& picture);

// By the file's suffix, .png or .svg (any letter case), written in one step; the text of
// the failure otherwise.
std::optional<std::string> WriteChartPicture(const QString& file, const ChartPicture& picture);

}  // namespace kdsp
