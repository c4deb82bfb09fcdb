/*
 * Sets up the fonts and draws the shared pieces of the artwork: panel background, group frames,
 * text and button bodies. The two family names are the only state; loadFonts fills them and
 * sansFont and narrowFont read them, so it has to run before text is measured or drawn.
 * hideInstalledFonts comes earlier still, before fontconfig reads its configuration. Text drawing
 * funnels down to drawTextIn, with drawTextAway working out a centre for drawTextCentred, which
 * works out a box.
 */
#include "tools/skin/skin_style.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QStringList>
#include <cmath>
#include <cstdio>

namespace kdsp::skin {

namespace {

// Empty until loadFonts has run. It assigns them even when it then returns false, so its result
// has to be checked before fonts are made.
QString gSans;
QString gNarrow;

// The family the database registered for this file: asking for a family name typed here could
// pick another installed version of the same font.
QString addFontFile(const char* file) {
    const QString path = QStringLiteral(KDSP_FONT_DIR "/") + QLatin1String(file);
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A failed load gives id -1 and no families. The empty string returned here is what loadFonts
    // tests for.
    if (id < 0 || families.isEmpty()) {
        std::fprintf(stderr, "kdsp-skin-gen: cannot load the font %s\n", qPrintable(path));
        return {};
    }
    return families.first();
}

QFont makeFont(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    // Sizes are in pixels, not points, so the artwork does not change with the screen's resolution
    // setting.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Small deterministic generator for the panel grain.
struct Lcg {
    unsigned state;
    // Unsigned arithmetic wraps by definition, so a given seed yields the same sequence on each
    // run.
    unsigned next() { return state = state * 1664525u + 1013904223u; }
    // The low bits of such a generator repeat after short cycles, so 8 of them are dropped first.
    // The result lies in 0 to n - 1, and n must be above 0.
    int below(int n) { return static_cast<int>((next() >> 8) % static_cast<unsigned>(n)); }
};

}  // namespace

bool hideInstalledFonts(const QString& scratchDir) {
    // A configuration without font folders: fontconfig then lists only the files the
    // generator adds itself, and none of the machine's rendering rules.
    const QString config = QDir(scratchDir).filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    const QByteArray text = "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" +
                            QDir(scratchDir).filePath(QStringLiteral("cache")).toUtf8() +
                            "</cachedir>\n</fontconfig>\n";
    // The flush pushes buffered bytes out, so that a write error shows up here and fontconfig
    // finds the complete file. The scratch folder has to exist already, since opening a file does
    // not create folders.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
        std::fprintf(stderr, "kdsp-skin-gen: cannot write %s\n", qPrintable(config));
        return false;
    }
    return qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
}

bool loadFonts() {
    // All four files are tried before anything is judged, so one run reports every font that fails
    // to load.
    const QString sans[] = {addFontFile("LiberationSans-Regular.ttf"),
                            addFontFile("LiberationSans-Bold.ttf")};
    const QString narrow[] = {addFontFile("LiberationSansNarrow-Regular.ttf"),
                              addFontFile("LiberationSansNarrow-Bold.ttf")};
    gSans = sans[0];
    gNarrow = narrow[0];
    // Regular and bold must register under one family name, because makeFont picks the weight by a
    // flag on the family. With differing names, a request for bold could end in a synthetic one.
    return !gSans.isEmpty() && sans[1] == gSans && !gNarrow.isEmpty() && narrow[1] == gNarrow;
}

QFont sansFont(int pixelSize, bool bold) {
    return makeFont(gSans, pixelSize, bold);
}
QFont narrowFont(int pixelSize, bool bold) {
    return makeFont(gNarrow, pixelSize, bold);
}

QRect toQRect(const layout::Rect& r) {
    return {r.x, r.y, r.w, r.h};
}
QPoint toQPoint(const layout::Point& pt) {
    return {pt.x, pt.y};
}

void fillPanel(QPainter& p, const QRect& area, unsigned seed) {
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    g.setColorAt(0.0, colour::kPanelTop);
    g.setColorAt(1.0, colour::kPanelBottom);
    p.fillRect(area, g);
    // Brushed grain: faint horizontal streaks of random length.
    Lcg rng{seed};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int k = 0; k < 3; ++k) {
            // The generator calls run in a fixed order, one statement each; swapping or adding one
            // changes the whole grain for a seed. Lengths are 20 to 179 pixels.
            const int len = 20 + rng.below(160);
            // Starting up to 40 pixels left of the area keeps the left edge from looking bare.
            // Streaks may cross either side, and nothing here clips them, so a caller filling part
            // of a picture has to set its own clip.
            const int x = area.left() - 40 + rng.below(area.width() + 40);
            const int alpha = 4 + rng.below(9);
            const bool light = rng.below(2) == 0;
            // Light streaks get an alpha of 4 to 12, dark ones 8 to 16.
            p.fillRect(QRect(x, y, len, 1),
                       light ? QColor(255, 255, 255, alpha) : QColor(0, 0, 0, alpha + 4));
        }
    }
    p.restore();
}

namespace {

void drawFrameBody(QPainter& p, const QRect& frame) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inward puts the 1 pixel outline on pixel centres, where it stays sharp despite
    // antialiasing.
    const QRectF r = QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kGroupFill);
    p.drawRoundedRect(r, 5, 5);
    // Light lower-right and dark upper-left edges read as a shallow recess.
    p.setBrush(Qt::NoBrush);
    // The light outline goes first so that the border covers it except at the lower right. Being
    // shifted by 1, it paints one pixel beyond the frame on the right and at the bottom.
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    p.drawRoundedRect(r.translated(1, 1), 5, 5);
    p.setPen(QPen(colour::kGroupBorder, 1));
    p.drawRoundedRect(r, 5, 5);
    p.restore();
}

}  // namespace

void drawGroupFrame(QPainter& p, const QRect& frame, const QString& title) {
    drawFrameBody(p, frame);
    if (title.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath header;
    const QRectF h(frame.left() + 1, frame.top() + 1, frame.width() - 2, kHeaderHeight);
    header.addRoundedRect(h, 4, 4);
    QPainterPath squareBottom;
    // Uniting the rounded strip with a plain rectangle over its lower half leaves just the top
    // corners round, so the header meets the frame's body in a straight line.
    squareBottom.addRect(h.adjusted(0, kHeaderHeight / 2.0, 0, 0));
    p.fillPath(header.united(squareBottom), colour::kGroupHeader);
    p.fillRect(QRectF(h.left(), h.bottom(), h.width(), 1), QColor(0x5a, 0x63, 0x70, 120));
    p.restore();
    drawTextIn(p, QRect(frame.left() + 7, frame.top() + 1, frame.width() - 14, kHeaderHeight),
               Qt::AlignLeft | Qt::AlignVCenter, title, sansFont(11, true), colour::kTitle);
}

void drawSideTitledFrame(QPainter& p, const QRect& frame, const QString& title) {
    drawFrameBody(p, frame);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF h(frame.left() + 1, frame.top() + 1, kSideHeaderWidth, frame.height() - 2);
    QPainterPath header;
    header.addRoundedRect(h, 4, 4);
    QPainterPath squareRight;
    // The same union as in drawGroupFrame, turned sideways: the right half is squared off and the
    // left corners stay round.
    squareRight.addRect(h.adjusted(kSideHeaderWidth / 2.0, 0, 0, 0));
    p.fillPath(header.united(squareRight), colour::kGroupHeader);
    p.fillRect(QRectF(h.right(), h.top(), 1, h.height()), QColor(0x5a, 0x63, 0x70, 120));
    p.restore();
    // Reads bottom to top, as on rack equipment.
    p.save();
    // After the turn, x runs up the page and y runs to the right, so the text box is as wide as
    // the frame is high. For a frame with top 10 and height 102, the origin is at row 111 and the
    // 100 pixel box ends at row 11, just inside the frame.
    p.translate(frame.left() + 1, frame.bottom());
    p.rotate(-90);
    drawTextIn(p, QRect(0, 0, frame.height() - 2, kSideHeaderWidth), Qt::AlignCenter, title,
               sansFont(11, true), colour::kTitle);
    p.restore();
}

// Measured by the same layout that draws the text: lines stand a fractional line height
// apart, so n whole-pixel line heights would cut the last line's descenders.
QSize textSize(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    // The huge box leaves room for any label, and without a word wrap flag lines break only at
    // newlines already in the text.
    return fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

QRect drawTextIn(QPainter& p, const QRect& box, int flags, const QString& text, const QFont& font,
                 const QColor& colour) {
    p.save();
    p.setFont(font);
    p.setPen(colour);
    QRect used;
    // Not clipped to the box: a glyph reaching past its advance (an italic-like overhang, a
    // descender on a fractional line) is printed whole; `used` tells where it went.
    p.drawText(box, flags | Qt::TextDontClip, text, &used);
    p.restore();
    return used;
}

QRect drawTextCentred(QPainter& p, QPointF centre, const QString& text, const QFont& font,
                      const QColor& colour) {
    const QSize s = textSize(font, text);
    // Rounding the corner keeps text on whole pixels: centre 50 with width 13 gives 43.5, which
    // becomes 44.
    const QRect box(static_cast<int>(std::lround(centre.x() - s.width() / 2.0)),
                    static_cast<int>(std::lround(centre.y() - s.height() / 2.0)), s.width(),
                    s.height());
    return drawTextIn(p, box.adjusted(-2, 0, 2, 0), Qt::AlignCenter, text, font, colour);
}

QRect drawTextAway(QPainter& p, QPointF anchor, QPointF direction, const QString& text,
                   const QFont& font, const QColor& colour) {
    const QSize s = textSize(font, text);
    // Move the box centre out along the direction until the box just clears the anchor.
    const double len = std::hypot(direction.x(), direction.y());
    // A zero direction gives no push, and the text is then centred on the anchor itself.
    const double ux = len > 0 ? direction.x() / len : 0.0;
    const double uy = len > 0 ? direction.y() / len : 0.0;
    // Half the box's extent measured along the direction. A 30 by 10 text pushed along (0.6, 0.8)
    // moves 9 + 4 = 13, which brings its nearest corner level with the anchor; pushed along (1, 0)
    // it moves 15 and its left edge touches the anchor.
    const double reach = std::abs(ux) * s.width() / 2.0 + std::abs(uy) * s.height() / 2.0;
    return drawTextCentred(p, anchor + QPointF(ux * reach, uy * reach), text, font, colour);
}

void drawButtonBody(QPainter& p, const QRectF& body, qreal radius, bool pressed,
                    const QColor& face) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Drop shadow under a raised button only.
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        // Drawn before the body, which hides all but the lower rim. The shadow reaches 1.5 pixels
        // below the body, so the picture needs room there.
        p.drawRoundedRect(body.translated(0, 1.5), radius, radius);
    }
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    // A raised face runs from light to dark as if lit from above; a pressed one is darkest at the
    // top, like a hollow.
    if (pressed) {
        g.setColorAt(0.0, face.darker(170));
        g.setColorAt(1.0, face.darker(120));
    } else {
        g.setColorAt(0.0, face.lighter(135));
        g.setColorAt(0.5, face);
        g.setColorAt(1.0, face.darker(135));
    }
    p.setBrush(g);
    p.setPen(QPen(QColor(0x0c, 0x0d, 0x10), 1));
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pressed ? QColor(0, 0, 0, 90) : QColor(255, 255, 255, 60), 1));
    // The inner line lies one pixel inside the outline, and its radius shrinks by the same pixel
    // so that the two curves stay parallel.
    p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    p.restore();
}

}  // namespace kdsp::skin
