// Look of the response chart: colours (ARGB), pen widths, fonts, grid lines and the
// fixed offsets of its texts and markers.
#pragma once

#include <QColor>
#include <QStringList>
#include <array>
#include <cstddef>

namespace kdsp::chart_style {

// Plot area inside the chart: 20 px left, 5 px top, 40 px of dB labels on the right and
// 15 px of frequency labels below.
inline constexpr int kPlotLeft = 20;
inline constexpr int kPlotTop = 5;
inline constexpr int kPlotRightMargin = 60;
inline constexpr int kPlotBottomMargin = 20;

// The dB axis: +12 at the top, -24 at the bottom, so 0 dB lies a third of the way down.
inline constexpr int kTopDb = 12;
inline constexpr int kDbSpan = 36;
inline constexpr int kDbBelowTopThird = 3;
inline constexpr int kTenths = 10;         // gains are stored in tenths of a dB
inline constexpr double kFloorDb = -1000;  // where a response of -inf is drawn

inline constexpr std::array<QRgb, 16> kBandColours{
    0x96E5696A, 0x96C5812E, 0x96408F5B, 0x963957B9, 0x96D2B816, 0x96AB24A8, 0x961C7820, 0x965727AF,
    0x9628C4A1, 0x96DC1212, 0x96EE34D2, 0x96A27526, 0x96345C72, 0x9660C91B, 0x96F05620, 0x96FFFF00,
};
inline constexpr QRgb kFirstFilterFill = 0x96DAE4F6;
inline constexpr QRgb kSecondFilterFill = 0x967864B4;
inline constexpr QRgb kSumCurve = 0xFFFF0000;
inline constexpr QRgb kFilterMarkerFill = 0xC8C8C896;
inline constexpr QRgb kSelectedOutline = 0xC8FFFFFF;
inline constexpr QRgb kBorder = 0xB4C0C0C0;
inline constexpr QRgb kMajorLine = 0x78C0C0C0;
inline constexpr QRgb kMinorLine = 0x78C0C0C0;
inline constexpr QRgb kLabelText = 0xFFFFFFFF;

inline constexpr double kMinorWidth = 0.3;
inline constexpr double kBorderWidth = 2.0;
inline constexpr double kMajorWidth = 1.5;
inline constexpr double kSumWidth = 2.5;
inline constexpr double kOutlineWidth = 2.0;

inline constexpr std::array<int, 18> kMinorFrequencies{
    30, 40, 60, 70, 80, 90, 300, 400, 600, 700, 800, 900, 3000, 4000, 6000, 7000, 8000, 9000,
};
inline constexpr std::array<int, 6> kMinorDb{9, 3, -3, -9, -15, -21};
inline constexpr std::array<int, 10> kMajorFrequencies{
    20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000,
};
inline constexpr std::array<int, 7> kMajorDb{12, 6, 0, -6, -12, -18, -24};

// Labels: frequency text from 8 px left of its line at the plot bottom; dB text 5 px right
// of the plot, 8 px above its line.
inline constexpr int kLabelPixels = 10;
inline constexpr int kFreqLabelBack = 8;
inline constexpr int kDbLabelGap = 5;
inline constexpr int kDbLabelRise = 8;

// Markers: band dots 18 px across with room for two digits, filter squares 16 x 16, both
// with a dark outline so they stand out from the fills and from each other. Presses are
// tested against the 16 x 16 square around a marker's drawn centre.
inline constexpr int kMarkerHalf = 8;
inline constexpr int kDotRadius = 9;
inline constexpr int kMarkerMargin = 10;
inline constexpr int kSpriteHalf = 11;  // a marker with its outline fits 22 x 22 px  // a centre stays this far inside the plot edges
inline constexpr int kBandNumberPixels = 11;
inline constexpr int kFilterLetterPixels = 14;
inline constexpr QRgb kMarkerOutline = 0xFF161616;
inline constexpr QRgb kDarkDigit = 0xFF000000;
inline constexpr QRgb kLightDigit = 0xFFFFFFFF;
inline constexpr double kMarkerOutlineWidth = 1.5;
inline constexpr int kLightColourLevel = 140;  // perceived brightness above which digits are dark

// Curve points beyond the plot are drawn this far outside it at most: the clip hides them
// either way, and the painter gets small shapes.
inline constexpr double kPlotSlack = 3.0;
// A band's fill leaves out the stretch where it lies this close to the 0 dB line.
inline constexpr double kFlatDeviation = 1.0 / 256;

// The markers' font and its metric look-alike.
inline QStringList MarkerFamilies() {
    return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
            QStringLiteral("DejaVu Sans")};
}

}  // namespace kdsp::chart_style
