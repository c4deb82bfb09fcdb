// What the skin prints beside each fader and around each knob.
#pragma once

#include <QString>
#include <vector>

#include "ui/layout/page_layout.h"

namespace kdsp::skin {

struct ScaleMark {
    double value;
    QString text;  // empty: a tick without a number
};

struct FaderScale {
    double min;
    double max;
    std::vector<ScaleMark> marks;
    // Ratio texts: at the scale's size a colon merges with its neighbours unless the glyphs
    // are spaced apart; the numbers then start closer to the slot to keep their width.
    bool spacedGlyphs = false;
};

FaderScale levelScale(int max);  // 0 to max, a number every 10 (every 20 above 60)
FaderScale bandGainScale();      // tenths of a dB, -24 to +12
FaderScale moduleFaderScale(layout::FaderKind kind);

// Labels of a selector knob, one per position from min (0) upward.
std::vector<QString> filterTypeLabels();
std::vector<QString> slopeLabels();
std::vector<QString> musicInputLabels();
std::vector<QString> fbExLabels();

}  // namespace kdsp::skin
