#include "ui/controls/img_but.h"

#include <QImage>
#include <QPainter>

#include "ui/controls/control_input.h"
#include "ui/controls/paint_picture.h"

namespace kdsp {

void CImgBut::Paint(QPainter& surface) const {
    DrawPictureInto(surface, state ? pictureOn : pictureOff, QRect(x, y, w, h));
}

bool CImgBut::MouseDown(int px, int py) {
    if (!Contains(px, py)) return false;
    pressed = true;
    state = !state;
    return true;
}

// Push button: the press showed the pressed picture (state 0); the release runs the action
// and restores the released picture. A push button without action is a state holder and
// keeps the flipped state. Toggle: the action reads the state the press left.
//
// `pressed` is cleared before the action runs: actions may run a nested event loop (a modal
// page), and a release handled inside it must not fire this button a second time.
void CImgBut::MouseUp() {
    if (!pressed) return;
    pressed = false;
    if (mode == ButtonMode::Push) {
        if (!state && action) {
            action(*this, userValue);
            state = true;
        }
    } else if (action) {
        action(*this, userValue);
    }
}

bool CImgBut::Contains(int px, int py) const {
    return Inside(x, y, w, h, px, py);
}

void CImgBut::PlaceAt(int px, int py) {
    x = px;
    y = py;
    w = pictureOn ? pictureOn->width() : 0;
    h = pictureOn ? pictureOn->height() : 0;
}

}  // namespace kdsp
