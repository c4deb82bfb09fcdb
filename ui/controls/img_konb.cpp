#include "ui/controls/img_konb.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ui/controls/control_input.h"
#include "ui/controls/value_control.h"
#include "ui/layout/page_layout.h"

namespace kdsp {

namespace {

constexpr double kDragScale = 0.2;          // the drag spans +-2.5 rad around the middle
constexpr double kCentreDistance = 0.0001;  // stands in for a pointer exactly on the centre

// asin of a ratio that rounding may push a hair beyond [-1, 1].
double SafeAsin(double ratio) {
    return std::asin(std::clamp(ratio, -1.0, 1.0));
}

}  // namespace

void CImgKonb::Paint(QPainter& surface) const {
    const QImage* picture = selected ? pictureSelected : pictureNormal;
    if (picture && !picture->isNull() && w > 0 && h > 0) {
        // Rotating the upright picture about the centre draws it into the parallelogram
        // of its three rotated corners. The picture is filtered; its outline is not
        // anti-aliased, which costs the raster engine about ten times as much and changes
        // nothing for a cap whose corners are transparent.
        surface.save();
        surface.setRenderHint(QPainter::SmoothPixmapTransform);
        surface.setRenderHint(QPainter::Antialiasing, false);
        surface.translate(x + w / 2, y + h / 2);
        surface.rotate(AngleDegrees());
        surface.drawImage(QRect(-(w / 2), -(h / 2), w, h), *picture);
        surface.restore();
    }
    if (showValue) valueField.Paint(surface);
}

double CImgKonb::AngleDegrees() const {
    return layout::knobAngleDegrees(value, min, max);
}

bool CImgKonb::Contains(int px, int py) const {
    return Inside(x, y, w, h, px, py);
}

bool CImgKonb::MouseDown(int px, int py) {
    const bool inside = Contains(px, py);
    selected = inside;
    dragging = inside;
    const bool fieldTook = showValue && valueField.MouseDown(px, py);
    return inside || fieldTook;
}

// Pointer angle: 0 straight up, positive clockwise, in (-pi, pi].
int CImgKonb::DragTarget(int px, int py) const {
    const int dx = px - x;
    const int dy = py - y;
    const int hw = w / 2;
    const int hh = h / 2;
    double d = std::hypot(static_cast<double>(hw - dx), static_cast<double>(hh - dy));
    if (d == 0) d = kCentreDistance;
    double theta;
    if (dy < hh) {
        theta = SafeAsin((dx - hw) / d);
    } else {
        const double mirrored = SafeAsin((hw - dx) / d);
        theta = dx > hw ? mirrored + std::numbers::pi : mirrored - std::numbers::pi;
    }
    const double target = static_cast<double>(max - min) * theta * kDragScale + (min + max) / 2;
    return static_cast<int>(std::ceil(target));
}

// One step toward the pointer per mouse event.
void CImgKonb::MouseMove(int px, int py) {
    if (!dragging) return;
    const int target = DragTarget(px, py);
    int next = value;
    if (value < max && value < target)
        ++next;
    else if (value > min && value > target)
        --next;
    Step(next);
}

void CImgKonb::MouseUp() {
    dragging = false;
}

void CImgKonb::MouseWheel(int delta, int px, int py) {
    if (!Contains(px, py)) {
        selected = false;
        return;
    }
    selected = true;
    detail::WheelStep(*this, delta, max);
}

void CImgKonb::KeyDown(int key) {
    if (selected) detail::ArrowStep(*this, key, max);
}

void CImgKonb::KeyPress(char ch) {
    if (showValue) valueField.KeyPress(ch);
}

void CImgKonb::UpdateText() {
    detail::UpdateValueText(*this);
}

void CImgKonb::NotifyChange() {
    detail::NotifyValueChange(*this);
}

void CImgKonb::Step(int newValue) {
    detail::StepTo(*this, newValue);
}

}  // namespace kdsp
