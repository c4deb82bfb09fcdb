/*
 * Prints the slots, ticks, numbers and captions around a control straight onto a painter and hands
 * back the area they take. Fader marks go through markY, which turns a scale value into a pixel
 * row; knob marks turn a position index into an angle and then a unit vector from the knob's
 * centre. No state is kept between calls. Text is measured with textSize before it is placed, so
 * measuring and drawing have to use the same font.
 */
#include "tools/skin/print_marks.h"

#include <cmath>

#include "tools/skin/skin_style.h"

namespace kdsp::skin {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMajorTick = 5;
constexpr int kMinorTick = 3;

// Cap-centre height of a scale value, rounded the way the cap's own position is.
int markY(const layout::Rect& track, int capHeight, const FaderScale& s, double value) {
    const double travel = track.h - capHeight;
    // The maximum sits at the top, since y grows downward. With a track 120 high, a cap of 20 and
    // a scale of 0 to 100, value 75 gives 100 * 25 / 100 = 25, then track.y + 25 + 10. The 1e-6
    // keeps a result like 25.0000001 from being lifted to 26. The scale's ends must differ, as
    // their difference is the divisor.
    const double pos = std::ceil(travel * (s.max - value) / (s.max - s.min) - 1e-6);
    return track.y + static_cast<int>(pos) + capHeight / 2;
}

QString wrapped(const QString& text, const QFont& font, int maxWidth) {
    if (textSize(font, text).width() <= maxWidth) return text;
    QString t = text;
    // Only the first space becomes a break; a text without one, or with it at the very start,
    // stays on one line however wide it is.
    const int space = t.indexOf(QLatin1Char(' '));
    if (space > 0) t[space] = QLatin1Char('\n');
    return t;
}

}  // namespace

QFont scaleFont(const FaderScale& scale) {
    QFont f = narrowFont(10);
    if (scale.spacedGlyphs) {
        // The full hinting narrowFont asks for can snap advances to whole pixels and swallow a 0.3
        // pixel spacing; vertical hinting leaves horizontal positions free.
        f.setHintingPreference(QFont::PreferVerticalHinting);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    }
    return f;
}

int numberGap(const FaderScale& scale) {
    return scale.spacedGlyphs ? kSpacedNumberGap : kNumberGap;
}

QRect printFaderSlot(QPainter& p, const layout::Rect& track, int capHeight, const FaderScale& scale,
                     const SlotMarks& style) {
    const NumberSide side = style.side;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The groove reaches 4 pixels past the cap's centre at either end of its travel.
    const int top = markY(track, capHeight, scale, scale.max) - 4;
    const int bottom = markY(track, capHeight, scale, scale.min) + 4;
    const QRectF groove(track.x + track.w / 2.0 - 2, top, 4, bottom - top);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawRoundedRect(groove.translated(0.5, 1), 2, 2);
    p.setBrush(colour::kSlot);
    p.drawRoundedRect(groove, 2, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
    QRect used = groove.toAlignedRect();
    const QFont font = scaleFont(scale);
    const int gap = numberGap(scale);
    for (const ScaleMark& m : scale.marks) {
        const int y = markY(track, capHeight, scale, m.value);
        const int len = m.text.isEmpty() ? kMinorTick : kMajorTick;
        // One clear pixel separates tick and track: with track.x = 10 and a length of 5 the tick
        // covers 4 to 8.
        const QRect left(track.x - 1 - len, y, len, 1);
        const QRect right(track.x + track.w + 1, y, len, 1);
        // A number stands in for its tick on the side it is printed on.
        const bool numbered = !m.text.isEmpty();
        if (style.ticksLeft && !(numbered && side == NumberSide::Left)) {
            p.fillRect(left, colour::kTick);
            used = used.united(left);
        }
        if (style.ticksRight && !(numbered && side == NumberSide::Right)) {
            p.fillRect(right, colour::kTick);
            used = used.united(right);
        }
        if (m.text.isEmpty() || side == NumberSide::None) continue;
        const QSize s = textSize(font, m.text);
        QRect box;
        switch (side) {
            case NumberSide::Left:
                box = QRect(track.x - gap - s.width(), y - s.height() / 2, s.width(), s.height());
                break;
            case NumberSide::Right:
                box = QRect(track.x + track.w + gap, y - s.height() / 2, s.width(), s.height());
                break;
            // Centre is the one side left here, because None has already moved on to the next
            // mark.
            default:
                box =
                    QRect(style.centreX - s.width() / 2, y - s.height() / 2, s.width(), s.height());
                break;
        }
        used = used.united(drawTextIn(p, box.adjusted(-1, 0, 1, 0), Qt::AlignCenter, m.text, font,
                                      colour::kScale));
    }
    p.restore();
    return used;
}

QRect printKnobTicks(QPainter& p, const layout::Rect& knob, int positions) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour::kTick, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(knob.x + knob.w / 2.0, knob.y + knob.h / 2.0);
    const double inner = knob.w / 2.0 + 1.5;
    const double outer = inner + 3.5;
    for (int i = 0; i < positions; ++i) {
        const double a = layout::knobAngleDegrees(i, 0, positions - 1) * kPi / 180.0;
        // Angle 0 points straight up and positive angles turn clockwise: 90 degrees gives (1, 0),
        // to the right.
        const QPointF u(std::sin(a), -std::cos(a));
        p.drawLine(c + u * inner, c + u * outer);
    }
    p.restore();
    // The box comes from the outer radius, not from the ticks drawn: a knob 40 wide has outer = 25
    // and a box of 51 by 51, even if the ticks leave part of the circle empty.
    const int r = static_cast<int>(std::ceil(outer));
    return QRect(static_cast<int>(c.x()) - r, static_cast<int>(c.y()) - r, 2 * r + 1, 2 * r + 1);
}

QRect printKnobLabels(QPainter& p, const layout::Rect& knob, const std::vector<QString>& labels,
                      double radius) {
    const QPointF c(knob.x + knob.w / 2.0, knob.y + knob.h / 2.0);
    const int last = static_cast<int>(labels.size()) - 1;
    QRect used;
    for (int i = 0; i <= last; ++i) {
        const double a = layout::knobAngleDegrees(i, 0, last) * kPi / 180.0;
        const QPointF u(std::sin(a), -std::cos(a));
        // The radius sets where a label's near side begins, as drawTextAway pushes the text
        // outward from that point. An empty list draws nothing and returns a null box.
        const QRect box =
            drawTextAway(p, c + u * radius, u, labels[i], narrowFont(11, true), colour::kLabel);
        used = used.isNull() ? box : used.united(box);
    }
    return used;
}

QRect printCaptionBelow(QPainter& p, const QRect& above, const QString& text, int maxWidth,
                        int gap) {
    const QFont font = sansFont(11);
    const QString t = wrapped(text, font, maxWidth);
    const QSize s = textSize(font, t);
    // QRect::center() rounds down for even widths, which the +1 makes up for: over a box of 0 to
    // 9, a text 6 wide starts at 5 - 3 = 2 and leaves 2 pixels on both sides. bottom() is the last
    // row inside the box, hence the other +1.
    const QRect box(above.center().x() + 1 - (s.width() + 1) / 2, above.bottom() + 1 + gap,
                    s.width(), s.height());
    return drawTextIn(p, box.adjusted(-2, 0, 2, 0), Qt::AlignHCenter | Qt::AlignTop, t, font,
                      colour::kLabel);
}

QRect printCaptionAbove(QPainter& p, const QRect& below, const QString& text, int gap) {
    const QFont font = sansFont(11);
    const QSize s = textSize(font, text);
    const QRect box(below.center().x() + 1 - (s.width() + 1) / 2, below.top() - gap - s.height(),
                    s.width(), s.height());
    return drawTextIn(p, box.adjusted(-2, 0, 2, 0), Qt::AlignHCenter | Qt::AlignBottom, text, font,
                      colour::kLabel);
}

}  // namespace kdsp::skin
