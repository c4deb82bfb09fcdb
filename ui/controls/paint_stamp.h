// What a control shows and where: a page compares the stamps of its controls before and
// after an event and repaints only the places whose stamp changed. A stamp's key takes in
// every value the control's Paint reads, so two equal keys draw the same pixels.
#pragma once

#include <QRect>
#include <cstddef>

namespace kdsp {

class CImgBut;
class CImgEdit;
class CImgRoll;
class CImgKonb;
class CImgEQ;
class CChart;

struct PaintStamp {
    QRect bounds;         // page pixels the control draws into
    std::size_t key = 0;  // changes whenever what it draws changes
    bool operator==(const PaintStamp&) const = default;
};

PaintStamp StampOf(const CImgBut& button);
PaintStamp StampOf(const CImgEdit& field);
PaintStamp StampOf(const CImgRoll& fader);
PaintStamp StampOf(const CImgKonb& knob);
PaintStamp StampOf(const CImgEQ& band);
PaintStamp StampOf(const CChart& chart);

}  // namespace kdsp
