// kdsp plot: valid PNG and SVG pictures of the asked size whose plot shows the red sum curve
// where the page's response puts it, the comparison curve in its own colour, and failures on
// one line naming the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <string>

#include "cli_runner.h"
#include "core/filter_math.h"
#include "core/parameter_image.h"
#include "core/value_scales.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::HasSubstr;

// Plot() asks the command for this size and Where() computes with it, so both follow a change
// here.
constexpr int kWidth = 1000, kHeight = 400;

// Qt allows one application object per process, so it is made on the first call and shared by all
// tests. It keeps references to argc and argv, which is why these are static too.
QGuiApplication& Gui() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// The chart's mapping: plot (20, 5, w - 60, h - 20), log frequency from 20 Hz to 23 kHz,
// +12 dB at the top and -24 dB at the bottom.
QPointF Where(double hz, double db) {
    // At 1000 by 400 the plot is 940 by 380 pixels and one dB is about 10.6 pixels high. The 0 dB
    // line is at 5 + floor(126.67) = 131, so 1 kHz at +9 dB falls near x 542, y 36.
    const double px = 20, py = 5, pw = kWidth - 60, ph = kHeight - 20;
    const double x = px + pw * std::log10(hz / 20.0) / std::log10(23000.0 / 20.0);
    const double y0 = py + std::floor(ph / 3);
    return {x, y0 - db * ph / 36};
}

// Searches 2 pixels to each side and 3 up and down, which allows for rounding and soft line edges;
// 3 pixels are about 0.3 dB.
bool Near(const QImage& image, QPointF at, bool (*colour)(QRgb)) {
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            const QPoint p(static_cast<int>(std::lround(at.x())) + dx,
                           static_cast<int>(std::lround(at.y())) + dy);
            // The bounds test comes first because a point near the edge can have neighbours
            // outside the image, where pixel() has no valid answer.
            if (image.rect().contains(p) && colour(image.pixel(p))) return true;
        }
    return false;
}

// The limits are loose so that edge pixels blended with the background still count. Red needs a
// red part over 200 and Cyan one under 90, so no pixel can pass as both.
bool Red(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool Cyan(QRgb c) {
    return qRed(c) < 90 && qGreen(c) > 160 && qBlue(c) > 200;
}

// Music page, band 1 a +9 dB peak at 1 kHz one octave wide; the others flat.
ParameterImage PeakImage() {
    ParameterImage image = DefaultImage();
    // Index 15 is the music page's first band, and 90 tenths make the +9 dB.
    WriteI16(image, BandOffset(15) + eq_band::Gain, 90);
    WriteU16(image, BandOffset(15) + eq_band::FreqIndex, kFreqIndex1kHz);
    WriteU8(image, BandOffset(15) + eq_band::QIndex, 19);
    return image;
}

// One section is enough for the sum curve because the other bands of the page are flat. This holds
// only for images built like PeakImage().
double SumDb(const ParameterImage& image, double hz) {
    const Biquad section = BandCoefficients(Band(image, 15));
    return ResponseDb(&section, 1, static_cast<float>(hz));
}

class PlotTest : public ::testing::Test {
  protected:
    ScratchDir scratch;
    void SetUp() override {
        // The application object has to exist before Plot() paints the SVG in this process.
        Gui();
        WritePreset(scratch.path("peak.aex"), PeakImage());
        WritePreset(scratch.path("flat.aex"), DefaultImage());
    }
    // Runs the command on peak.aex and returns the picture as pixels, whichever format was asked
    // for. The extra arguments go at the end of the command line.
    QImage Plot(const std::string& out, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"plot",
                                      "peak.aex",
                                      "music",
                                      "-o",
                                      out,
                                      "--width",
                                      std::to_string(kWidth),
                                      "--height",
                                      std::to_string(kHeight)};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult run = RunKdsp(args, scratch.dir());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string path = scratch.path(out).string();
        if (out.ends_with(".png")) return QImage(QString::fromStdString(path));
        // The SVG is drawn at its own size onto an image, so that the pixel checks written for the
        // PNG serve both formats.
        QSvgRenderer svg(QString::fromStdString(path));
        EXPECT_TRUE(svg.isValid());
        EXPECT_EQ(svg.viewBox(), QRect(0, 0, kWidth, kHeight));
        QImage drawn(kWidth, kHeight, QImage::Format_ARGB32);
        // A new QImage has undefined pixels. Black passes neither colour test, so parts the SVG
        // leaves unpainted cannot count as a curve.
        drawn.fill(Qt::black);
        QPainter p(&drawn);
        svg.render(&p);
        return drawn;
    }
};

TEST_F(PlotTest, PngAndSvgShowTheSumCurveWhereTheResponseIs) {
    for (const char* out : {"chart.png", "chart.svg"}) {
        SCOPED_TRACE(out);
        const QImage image = Plot(out);
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
        const ParameterImage preset = PeakImage();
        // Points on both sides of the 1 kHz peak, from its slopes out to the flat end, so a curve
        // that is shifted or mirrored misses some of them.
        for (const double hz : {300.0, 700.0, 1400.0, 3000.0, 8000.0}) {
            const double db = SumDb(preset, hz);
            EXPECT_TRUE(Near(image, Where(hz, db), Red)) << hz << " Hz, " << db << " dB";
            // Not a red smear: 4 dB off the curve there is none.
            EXPECT_FALSE(Near(image, Where(hz, db + 4), Red)) << hz;
        }
    }
}

TEST_F(PlotTest, CompareDrawsTheOtherPresetsSumInItsOwnColour) {
    // The flat preset's sum lies on the 0 dB line across the whole width, so its expected place
    // needs no calculation.
    const QImage image = Plot("both.png", {"--compare", "flat.aex"});
    for (const double hz : {700.0, 1400.0, 3000.0}) {
        EXPECT_TRUE(Near(image, Where(hz, 0.0), Cyan)) << hz;
        EXPECT_TRUE(Near(image, Where(hz, SumDb(PeakImage(), hz)), Red)) << hz;
    }
    // The same spot without --compare must hold no cyan, which shows that the colour found above
    // belongs to the second curve and not to the grid.
    EXPECT_FALSE(Near(Plot("one.png"), Where(1400, 0.0), Cyan));
}

TEST_F(PlotTest, FailuresNameTheFile) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"plot", "peak.aex", "music", "-o", "chart.gif"}, "chart.gif: a chart picture is a .png"},
        {{"plot", "none.aex", "music", "-o", "chart.png"}, "Can't read none.aex"},
        {{"plot", "peak.aex", "music", "-o", "chart.png", "--compare", "none.aex"},
         "Can't read none.aex"},
        {{"plot", "peak.aex", "music", "-o", "no/chart.png"}, "no/chart.png"},
        {{"plot", "peak.aex", "music", "-o", "chart.png", "--width", "50"}, "--width"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunKdsp(c.args, scratch.dir());
        EXPECT_EQ(run.exitCode, 2) << c.message;
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // Three of the refused runs name chart.png as their output. None may leave it behind, whether
    // the fault was a missing preset or a bad width.
    EXPECT_FALSE(std::filesystem::exists(scratch.path("chart.png")));
}

}  // namespace
}  // namespace kdsp::cli::clitest
