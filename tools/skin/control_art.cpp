/*
 * Paints the skin's small controls in code and puts the finished pictures into a PictureMap under
 * their ids. drawControlPictures is the entry point; it calls one drawing function per kind of
 * control and passes the state as an argument, so the states of a control share their geometry and
 * differ mainly in colour. Each picture is drawn on its own Canvas, which starts transparent and
 * is handed over by take(). Picture sizes come from layout constants or arguments, but many shapes
 * use fixed coordinates, so a changed size needs those adjusted too.
 */
#include "tools/skin/control_art.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "tools/skin/skin_style.h"
#include "ui/skin/picture_ids.h"

namespace kdsp::skin {

namespace {

const QColor kIcon{0xe4, 0xe8, 0xee};
const QColor kDarkFace{0x3a, 0x3f, 0x47};

// The image has to be declared before the painter: members are built in that order and destroyed
// in reverse, so the painter always has a living image beneath it.
struct Canvas {
    QImage image;
    QPainter p;
    Canvas(int w, int h) : image(blankPicture(w, h)), p(&image) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
    }
    // The painter is ended first so that the image is no longer being painted on when it is copied
    // out. Nothing can be drawn on the canvas afterwards.
    QImage take() {
        p.end();
        return image;
    }
};

// Round caps reach half the pen width beyond each end point, so a line of width 3 is 3 pixels
// longer than its coordinates say.
QPen roundPen(const QColor& c, qreal width) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Close, minimise and return share one small square body.
QImage frameButton(void (*icon)(QPainter&)) {
    Canvas c(layout::kFrameButtonSize.w, layout::kFrameButtonSize.h);
    drawButtonBody(c.p, QRectF(0, 0, 25, 23), 4, false, kDarkFace);
    c.p.setPen(roundPen(kIcon, 2.0));
    // The icon functions set no pen of their own and rely on the one chosen just above.
    icon(c.p);
    return c.take();
}

void closeIcon(QPainter& p) {
    p.drawLine(QPointF(8.5, 7), QPointF(16.5, 15));
    p.drawLine(QPointF(16.5, 7), QPointF(8.5, 15));
}

void minimiseIcon(QPainter& p) {
    p.drawLine(QPointF(8, 15.5), QPointF(17, 15.5));
}

void returnIcon(QPainter& p) {
    QPainterPath path;
    // The stroke runs down the right side and then left to (8, 13.5), where two short lines form
    // the arrow head.
    path.moveTo(17.5, 6);
    path.lineTo(17.5, 13.5);
    path.lineTo(8, 13.5);
    p.drawPath(path);
    p.drawLine(QPointF(8, 13.5), QPointF(11.5, 10));
    p.drawLine(QPointF(8, 13.5), QPointF(11.5, 17));
}

QImage menuButton(bool pressed) {
    Canvas c(layout::kMenuButtonSize.w, layout::kMenuButtonSize.h);
    drawButtonBody(c.p, QRectF(3, 3, 52, 53), 9, pressed);
    const QColor ink = pressed ? colour::kAccent : kIcon;
    const qreal dy = pressed ? 1 : 0;
    // A stack of preset slots: three rows, each a dot and a line.
    for (int i = 0; i < 3; ++i) {
        // Rows at 20.5, 29.5 and 38.5. When pressed, the icon moves down by one pixel to follow
        // the body.
        const qreal y = 20.5 + i * 9 + dy;
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(ink);
        c.p.drawEllipse(QPointF(18.5, y), 2.5, 2.5);
        c.p.setPen(roundPen(ink, 2.5));
        c.p.drawLine(QPointF(25, y), QPointF(40, y));
    }
    return c.take();
}

QImage pageButton(bool pressed) {
    Canvas c(layout::kPageButtonSize.w, layout::kPageButtonSize.h);
    // The body keeps 4 pixels of clear margin left and right: neighbouring page buttons
    // of the Control group stand 38 pixels apart.
    drawButtonBody(c.p, QRectF(4, 3, 34, 35), 7, pressed);
    const QColor ink = pressed ? colour::kAccent : kIcon;
    const qreal dy = pressed ? 1 : 0;
    // Three small sliders: this button opens an editing page.
    const qreal knobY[3] = {24, 15, 20};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 14.5 + i * 6.5;
        // The dark track comes first so that the slider's handle covers it. The tracks stand at x
        // = 14.5, 21 and 27.5.
        c.p.setPen(roundPen(QColor(0x16, 0x18, 0x1c), 2));
        c.p.drawLine(QPointF(x, 11 + dy), QPointF(x, 30 + dy));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(ink);
        c.p.drawRoundedRect(QRectF(x - 2.5, knobY[i] - 2 + dy, 5, 4), 1, 1);
    }
    return c.take();
}

// The outline mirrors about y = 21, the middle of the button body. The cross and the sound arcs in
// muteButton are centred on the same height.
void speaker(QPainter& p, const QColor& ink) {
    QPainterPath s;
    s.moveTo(10, 17);
    s.lineTo(15, 17);
    s.lineTo(21, 11);
    s.lineTo(21, 31);
    s.lineTo(15, 25);
    s.lineTo(10, 25);
    s.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(s);
}

QImage muteButton(bool muted) {
    Canvas c(layout::kMuteButtonSize.w, layout::kMuteButtonSize.h);
    drawButtonBody(c.p, QRectF(2, 2, 39, 38), 6, false);
    if (muted) {
        speaker(c.p, QColor(0xb8, 0xbe, 0xc6));
        c.p.setPen(roundPen(colour::kRed, 3));
        c.p.drawLine(QPointF(25, 15.5), QPointF(33, 26.5));
        c.p.drawLine(QPointF(33, 15.5), QPointF(25, 26.5));
    } else {
        speaker(c.p, kIcon);
        c.p.setBrush(Qt::NoBrush);
        c.p.setPen(roundPen(colour::kGreen, 2.2));
        // drawArc counts in sixteenths of a degree, starting at three o'clock. From -55 over a
        // span of 110 degrees, each arc opens evenly above and below the speaker's axis.
        c.p.drawArc(QRectF(17, 15, 10, 12), -55 * 16, 110 * 16);
        c.p.drawArc(QRectF(16, 10, 18, 22), -55 * 16, 110 * 16);
    }
    return c.take();
}

QImage sourceButton(bool on) {
    Canvas c(layout::kSourceButtonSize.w, layout::kSourceButtonSize.h);
    // The off state is drawn as a pressed body, so !on is passed where other buttons pass their
    // pressed flag.
    drawButtonBody(c.p, QRectF(1, 1, 29, 28), 5, !on,
                   on ? QColor(0x4a, 0x50, 0x59) : QColor(0x34, 0x38, 0x3e));
    QPainterPath wave;
    for (int i = 0; i <= 40; ++i) {
        const qreal x = 6.5 + i * 18.0 / 40;
        // 20 steps make one period, so the 40 steps give two full waves between x = 6.5 and 24.5.
        // The minus sign makes the wave rise first, because y grows downwards.
        const qreal y = 15 - 6 * std::sin(i * 2 * M_PI / 20);
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    c.p.setBrush(Qt::NoBrush);
    if (on) {
        c.p.setPen(roundPen(QColor(0x52, 0xc8, 0xf5, 90), 5));  // glow
        // The wide translucent stroke goes underneath; the same path is drawn again below with a
        // thin bright pen.
        c.p.drawPath(wave);
        c.p.setPen(roundPen(QColor(0xb8, 0xee, 0xff), 2));
    } else {
        c.p.setPen(roundPen(QColor(0x5c, 0x62, 0x6a), 2));
    }
    c.p.drawPath(wave);
    return c.take();
}

QImage valueField(int w, int h, bool selected) {
    Canvas c(w, h);
    // Without antialiasing the one-pixel border and shadow stay sharp.
    c.p.setRenderHint(QPainter::Antialiasing, false);
    c.p.fillRect(QRect(0, 0, w, h), selected ? QColor(0x2a, 0x1c, 0x08) : QColor(0x06, 0x08, 0x0a));
    c.p.fillRect(QRect(1, 1, w - 2, 1), QColor(0, 0, 0, 160));  // inner top shadow
    c.p.setPen(selected ? colour::kAccent : QColor(0x48, 0x50, 0x5a));
    // A one-pixel pen outlines a rectangle one pixel wider and higher than its size, so w - 1 and
    // h - 1 keep the right and bottom edges inside the picture.
    c.p.drawRect(QRect(0, 0, w - 1, h - 1));
    return c.take();
}

QImage faderCap(int w, int h, bool active) {
    Canvas c(w, h);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so antialiasing does not
    // blur its straight sides.
    const QRectF body(0.5, 0.5, w - 1, h - 1);
    QLinearGradient g(0, 0, w, 0);
    const QColor base = active ? QColor(0xc8, 0xcc, 0xd2) : QColor(0x9a, 0xa0, 0xa8);
    g.setColorAt(0.0, base.darker(150));
    g.setColorAt(0.35, base.lighter(115));
    g.setColorAt(1.0, base.darker(170));
    c.p.setBrush(g);
    c.p.setPen(QPen(QColor(0x10, 0x11, 0x14), 1));
    c.p.drawRoundedRect(body, 2, 2);
    c.p.setRenderHint(QPainter::Antialiasing, false);
    // Grip ribs above and below the index line.
    const int mid = h / 2;
    const int step = h >= 40 ? 4 : 3;
    // Each rib is mirrored from the bottom edge. A cap 40 high gets ribs at 4, 8, 12 and 16 and at
    // 35, 31, 27 and 23; one 20 high gets 4 and 7, mirrored at 15 and 12.
    for (int y = 4; y < mid - 2; y += step) {
        c.p.fillRect(QRect(2, y, w - 4, 1), QColor(0, 0, 0, 80));
        c.p.fillRect(QRect(2, h - 1 - y, w - 4, 1), QColor(0, 0, 0, 80));
    }
    // Two rows, mid - 1 and mid, sit exactly in the middle when the height is even: rows 19 and 20
    // of 40.
    c.p.fillRect(QRect(1, mid - 1, w - 2, 2), active ? colour::kAccent : QColor(0xff, 0xff, 0xff));
    return c.take();
}

QImage knob(bool selected) {
    Canvas c(layout::kKnobSize.w, layout::kKnobSize.h);
    const QPointF centre(16.5, 16.5);
    // Knurled skirt.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0x14, 0x16, 0x19));
    c.p.drawEllipse(centre, 16, 16);
    c.p.setPen(QPen(QColor(0x4a, 0x50, 0x58), 1));
    // 36 marks, 10 degrees apart, start at the top and go clockwise. They run from radius 13.5 to
    // 15.5, just outside the cap of radius 12.5.
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * M_PI / 180;
        c.p.drawLine(centre + QPointF(std::sin(a) * 13.5, -std::cos(a) * 13.5),
                     centre + QPointF(std::sin(a) * 15.5, -std::cos(a) * 15.5));
    }
    // Cap, lit from above.
    QRadialGradient g(centre + QPointF(-3, -5), 15);
    g.setColorAt(0.0, QColor(0x80, 0x87, 0x90));
    g.setColorAt(1.0, QColor(0x2a, 0x2e, 0x34));
    c.p.setBrush(g);
    c.p.setPen(QPen(selected ? colour::kAccent : QColor(0x0c, 0x0d, 0x10), selected ? 1.5 : 1));
    c.p.drawEllipse(centre, 12.5, 12.5);
    // Pointer mark, upright.
    c.p.setPen(roundPen(selected ? colour::kAccent : QColor(0xff, 0xff, 0xff), 2.5));
    c.p.drawLine(QPointF(16.5, 5.5), QPointF(16.5, 12));
    return c.take();
}

// Pen and brush are the caller's. save() and restore() keep the shift and rotation of one link
// from carrying over to the next. The corner radius 26 is half the height, which makes both ends
// full half circles.
void chainLink(QPainter& p, QPointF centre, qreal angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.drawRoundedRect(QRectF(-50, -26, 100, 52), 26, 26);
    p.restore();
}

// Drawn large and shown at 43 x 43: a coloured disc and one bold symbol. Connected: a green
// disc with a closed chain. Not connected: a grey disc with the chain broken by a red bar.
QImage linkState(bool connected) {
    Canvas c(256, 256);
    const QPointF centre(128, 128);
    QRadialGradient g(centre + QPointF(-30, -40), 150);
    const QColor disc = connected ? QColor(0x2e, 0xc0, 0x5c) : QColor(0x50, 0x55, 0x5c);
    g.setColorAt(0.0, disc.lighter(135));
    g.setColorAt(1.0, disc.darker(140));
    c.p.setBrush(g);
    c.p.setPen(QPen(QColor(0x0a, 0x0b, 0x0d), 10));
    c.p.drawEllipse(centre, 120, 120);
    c.p.setBrush(Qt::NoBrush);
    if (connected) {
        c.p.setPen(roundPen(Qt::white, 22));
        // The centres lie about 85 apart along the diagonal and a link is 100 long, so the two
        // overlap and read as a closed chain.
        chainLink(c.p, centre + QPointF(-30, 30), -45);
        chainLink(c.p, centre + QPointF(30, -30), -45);
        return c.take();
    }
    c.p.setPen(roundPen(QColor(0xc8, 0xcc, 0xd2), 22));
    // Here the centres are about 147 apart. Even with the 22-wide pen a link reaches only 122,
    // which leaves a gap for the red bar to cross.
    chainLink(c.p, centre + QPointF(-52, 52), -45);
    chainLink(c.p, centre + QPointF(52, -52), -45);
    c.p.setPen(roundPen(colour::kRed, 30));
    c.p.drawLine(centre + QPointF(-40, -40), centre + QPointF(40, 40));
    return c.take();
}

QImage logo() {
    Canvas c(layout::kLogoSize.w, layout::kLogoSize.h);
    QLinearGradient g(0, 0, 0, 44);
    g.setColorAt(0.0, QColor(0x22, 0x25, 0x2b));
    g.setColorAt(1.0, QColor(0x12, 0x14, 0x18));
    c.p.setBrush(g);
    c.p.setPen(QPen(QColor(0x5a, 0x63, 0x70), 1));
    c.p.drawRoundedRect(QRectF(0.5, 0.5, 136, 43), 6, 6);
    // Level bars.
    c.p.setRenderHint(QPainter::Antialiasing, false);
    // Bar heights in pixels. They are subtracted from 33 below so that all bars stand on one base
    // line.
    const int bars[5] = {10, 18, 26, 16, 8};
    for (int i = 0; i < 5; ++i)
        c.p.fillRect(QRect(10 + i * 5, 33 - bars[i], 3, bars[i]), colour::kAccent);
    c.p.setRenderHint(QPainter::Antialiasing, true);
    drawTextIn(c.p, QRect(42, 2, 92, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KDSP"),
               sansFont(28, true), QColor(0xf4, 0xf6, 0xf8));
    drawTextIn(c.p, QRect(43, 29, 92, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("AUDIO PROCESSOR"), narrowFont(10, true), colour::kScale);
    return c.take();
}

QImage eqPassButton(bool pressed) {
    Canvas c(layout::kEqPassButtonSize.w, layout::kEqPassButtonSize.h);
    drawButtonBody(c.p, QRectF(1, 1, 76, 33), 6, pressed);
    drawTextIn(c.p, QRect(0, pressed ? 1 : 0, 78, 35), Qt::AlignCenter, QStringLiteral("EQ PASS"),
               sansFont(12, true), pressed ? colour::kAccent : kIcon);
    return c.take();
}

// Band type and PASS buttons: a lit face with dark text, or a dark face with grey text.
QImage bandButton(const QString& text, bool lit, const QColor& litFace, const QColor& litText) {
    Canvas c(layout::kBandButtonSize.w, layout::kBandButtonSize.h);
    // litFace and litText count only when lit is true; the unlit picture looks the same whatever
    // colours are passed.
    drawButtonBody(c.p, QRectF(0, 0, 39, 20), 3, false, lit ? litFace : kDarkFace);
    drawTextIn(c.p, QRect(0, 0, 39, 20), Qt::AlignCenter, text, sansFont(11, true),
               lit ? litText : QColor(0xa8, 0xb0, 0xba));
    return c.take();
}

}  // namespace

// A new QImage holds undefined pixels, so the transparent fill is needed before anything is drawn
// with soft edges.
QImage blankPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Some pictures contain text, so a QGuiApplication must exist before this is called; Qt's fonts
// depend on it.
void drawControlPictures(PictureMap& out) {
    out[kPicClose] = frameButton(closeIcon);
    out[kPicMinimise] = frameButton(minimiseIcon);
    out[kPicReturn] = frameButton(returnIcon);
    out[kPicMenuReleased] = menuButton(false);
    out[kPicMenuPressed] = menuButton(true);
    out[kPicPageButtonReleased] = pageButton(false);
    out[kPicPageButtonPressed] = pageButton(true);
    out[kPicMuteSounding] = muteButton(false);
    out[kPicMuteMuted] = muteButton(true);
    out[kPicSourceOn] = sourceButton(true);
    out[kPicSourceOff] = sourceButton(false);
    out[kPicMainFieldSelected] = valueField(32, 18, true);
    out[kPicMainFieldNormal] = valueField(32, 18, false);
    out[kPicModuleFieldSelected] = valueField(38, 20, true);
    out[kPicModuleFieldNormal] = valueField(38, 20, false);
    out[kPicLargeCapActive] = faderCap(20, 40, true);
    out[kPicLargeCapNormal] = faderCap(20, 40, false);
    out[kPicSmallCapActive] = faderCap(10, 20, true);
    out[kPicSmallCapNormal] = faderCap(10, 20, false);
    out[kPicKnobNormal] = knob(false);
    out[kPicKnobSelected] = knob(true);
    out[kPicLinkConnected] = linkState(true);
    out[kPicLinkDisconnected] = linkState(false);
    out[kPicLogo] = logo();
    out[kPicEqPassReleased] = eqPassButton(false);
    out[kPicEqPassPressed] = eqPassButton(true);
    const QColor amber = colour::kAccent;
    const QColor amberText(0x1c, 0x12, 0x04);
    out[kPicPeakOn] = bandButton(QStringLiteral("P"), true, amber, amberText);
    out[kPicPeakOff] = bandButton(QStringLiteral("P"), false, amber, amberText);
    out[kPicLowShelfOn] = bandButton(QStringLiteral("LS"), true, amber, amberText);
    out[kPicLowShelfOff] = bandButton(QStringLiteral("LS"), false, amber, amberText);
    out[kPicHighShelfOn] = bandButton(QStringLiteral("HS"), true, amber, amberText);
    out[kPicHighShelfOff] = bandButton(QStringLiteral("HS"), false, amber, amberText);
    // The PASS button is lit when the band is bypassed, so the active picture is the unlit one.
    out[kPicPassActive] = bandButton(QStringLiteral("PASS"), false, colour::kRed, Qt::white);
    out[kPicPassBypassed] = bandButton(QStringLiteral("PASS"), true, colour::kRed, Qt::white);
}

}  // namespace kdsp::skin
