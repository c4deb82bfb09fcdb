// Draws the editor's application icon: a dark rounded panel with three faders and a knob,
// in the skin's colours. Run at build time: draw_icon OUTPUT.png [SIZE] or draw_icon OUTPUT.svg
// (the same drawing as a scalable picture of 256 units).
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Side of the SVG canvas, and of a PNG when no SIZE is given.
constexpr int kDefaultSize = 256;
const QColor kPanelTop(0x3A, 0x3F, 0x46);
const QColor kPanelBottom(0x16, 0x19, 0x1D);
const QColor kAccent(0xF0, 0xA8, 0x30);  // the skin's group-title orange
const QColor kSlot(0x08, 0x09, 0x0B);
const QColor kCap(0xD8, 0xDC, 0xE0);

// Needs a painter whose brush is still unset: fillPath takes the gradient directly and drawPath
// then adds only the outline, whereas a brush left by another shape would cover the gradient.
void DrawPanel(QPainter& p, qreal s) {
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, kPanelTop);
    fill.setColorAt(1, kPanelBottom);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.16, s * 0.16);
    p.fillPath(panel, fill);
    p.setPen(QPen(kAccent, s * 0.02));
    p.drawPath(panel);
}

// Level 0 puts the cap at the slot's bottom and 1 at its top. With s = 100 and level 0.70 the slot
// runs from 42 to 86, so the cap is centred at 86 - 0.70 * 44 = 55.2 and the accent fills the slot
// below it.
void DrawFader(QPainter& p, qreal s, qreal x, qreal level) {
    const QRectF slot(x - s * 0.02, s * 0.42, s * 0.04, s * 0.44);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlot);
    p.drawRoundedRect(slot, s * 0.02, s * 0.02);
    const qreal capY = slot.bottom() - level * slot.height();
    p.setBrush(kAccent);
    p.drawRect(QRectF(slot.left(), capY, slot.width(), slot.bottom() - capY));
    p.setBrush(kCap);
    p.drawRoundedRect(QRectF(x - s * 0.07, capY - s * 0.035, s * 0.14, s * 0.07), s * 0.015,
                      s * 0.015);
}

void DrawKnob(QPainter& p, qreal s) {
    const QPointF centre(s * 0.5, s * 0.25);
    const qreal r = s * 0.13;
    // The bright centre sits up and to the left of the knob's middle, which makes the light seem
    // to fall from there.
    QRadialGradient body(centre - QPointF(r * 0.3, r * 0.3), r * 1.4);
    body.setColorAt(0, QColor(0x70, 0x76, 0x7E));
    body.setColorAt(1, QColor(0x20, 0x23, 0x27));
    p.setPen(QPen(kSlot, s * 0.012));
    p.setBrush(body);
    p.drawEllipse(centre, r, r);
    // Pointer at two o'clock.
    const qreal angle = -std::numbers::pi / 6;
    // Qt's y axis points down, so the negative angle lifts the tip to the upper right.
    const QPointF tip = centre + QPointF(std::cos(angle) * r * 0.8, std::sin(angle) * r * 0.8);
    p.setPen(QPen(kAccent, s * 0.03, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, tip);
}

// Every measure is a fraction of s, so one drawing serves all sizes. The panel comes first because
// it would cover the rest.
void DrawIcon(QPainter& p, qreal s) {
    p.setRenderHint(QPainter::Antialiasing);
    DrawPanel(p, s);
    DrawFader(p, s, s * 0.28, 0.70);
    DrawFader(p, s, s * 0.50, 0.45);
    DrawFader(p, s, s * 0.72, 0.85);
    DrawKnob(p, s);
}

bool WriteSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kDefaultSize, kDefaultSize));
    // Equal to the size above, so one drawing unit is one unit of the picture.
    svg.setViewBox(QRect(0, 0, kDefaultSize, kDefaultSize));
    svg.setTitle(QStringLiteral("KDSP Editor"));
    QPainter p;
    if (!p.begin(&svg)) return false;
    DrawIcon(p, kDefaultSize);
    return p.end();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_icon OUTPUT.png [SIZE] | draw_icon OUTPUT.svg\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (path.endsWith(QStringLiteral(".svg"))) {
        if (WriteSvg(path)) return 0;
        std::fprintf(stderr, "draw_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : kDefaultSize;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this the area outside the rounded corners
    // would show them.
    image.fill(Qt::transparent);
    QPainter p(&image);
    DrawIcon(p, size);
    p.end();
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
