// Printed marks that belong to one control: fader slots with their scales, knob ticks and
// knob position labels. Each returns the box it printed, for the group frame around it.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <vector>

#include "tools/skin/scales.h"
#include "ui/layout/page_layout.h"

namespace kdsp::skin {

enum class NumberSide { None, Left, Right, Centre };

// Gap between a slot's edge and its numbers (the track is wider than the slot it holds), and
// the font they are printed in.
inline constexpr int kNumberGap = 5;
inline constexpr int kSpacedNumberGap = 2;
inline constexpr int kFrameMargin = 4;
QFont scaleFont(const FaderScale& scale);
int numberGap(const FaderScale& scale);

// How a slot's scale is printed: where its numbers go (left or right of the slot, or centred
// on centreX) and on which sides it has ticks.
struct SlotMarks {
    NumberSide side = NumberSide::None;
    int centreX = 0;
    bool ticksLeft = true;
    bool ticksRight = true;
};

// The slot the cap slides in, with ticks at the cap-centre height of each mark.
QRect printFaderSlot(QPainter& p, const layout::Rect& track, int capHeight, const FaderScale& scale,
                     const SlotMarks& marks);

// Ticks at the angles of a knob's positions (0 .. positions-1), outside the cap.
QRect printKnobTicks(QPainter& p, const layout::Rect& knob, int positions);

// One label per position, set outside the ticks at the position's angle.
QRect printKnobLabels(QPainter& p, const layout::Rect& knob, const std::vector<QString>& labels,
                      double radius);

// A control's caption centred under (or over) a box; breaks onto two lines when wider than
// maxWidth.
QRect printCaptionBelow(QPainter& p, const QRect& above, const QString& text, int maxWidth,
                        int gap = 3);
QRect printCaptionAbove(QPainter& p, const QRect& below, const QString& text, int gap = 2);

}  // namespace kdsp::skin
