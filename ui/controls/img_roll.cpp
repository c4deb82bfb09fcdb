#include "ui/controls/img_roll.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/controls/control_input.h"
#include "ui/controls/paint_picture.h"
#include "ui/controls/value_control.h"
#include "ui/layout/page_layout.h"

namespace kdsp {

void CImgRoll::Paint(QPainter& surface) const {
    DrawPictureAt(surface, state ? pictureOn : pictureOff, QPoint(x, y + CapOffset()));
    valueField.Paint(surface);
}

int CImgRoll::CapOffset() const {
    const QImage* cap = state ? pictureOn : pictureOff;
    const int capHeight = cap ? cap->height() : 0;
    return layout::capOffset({x, y, w, h}, capHeight, value, min, max);
}

bool CImgRoll::MouseDown(int px, int py) {
    const bool inside = Contains(px, py);
    pressed = inside;
    state = inside;
    if (inside) {
        dragStartY = py;
        dragStartValue = value;
    }
    const bool fieldTook = valueField.MouseDown(px, py);
    return inside || fieldTook;
}

// The drag is measured against the full track height, although the cap travels only the
// track minus its own height, so the cap lags slightly behind the pointer. It follows the
// pointer even outside the track.
void CImgRoll::MouseMove(int, int py) {
    if (!pressed) return;
    if (h <= 0) return Step(dragStartValue);
    const std::int64_t n = static_cast<std::int64_t>(dragStartY - py) * (max - min);
    Step(ClampStep(n / h + dragStartValue, min, limit));
}

void CImgRoll::MouseUp() {
    pressed = false;
}

void CImgRoll::MouseWheel(int delta, int px, int py) {
    if (!Contains(px, py)) {
        state = false;
        return;
    }
    state = true;
    detail::WheelStep(*this, delta, limit);
}

void CImgRoll::KeyDown(int key) {
    if (state) detail::ArrowStep(*this, key, limit);
}

void CImgRoll::KeyPress(char ch) {
    valueField.KeyPress(ch);
}

void CImgRoll::UpdateText() {
    detail::UpdateValueText(*this);
}

void CImgRoll::NotifyChange() {
    detail::NotifyValueChange(*this);
}

void CImgRoll::Step(int newValue) {
    detail::StepTo(*this, newValue);
}

}  // namespace kdsp
