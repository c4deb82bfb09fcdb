// CImgBut: a button drawn from one of two pictures. It is a push button, a two-state toggle
// or a plain state holder that another control reads (EQ band type and PASS buttons).
#pragma once

#include <functional>

class QImage;
class QPainter;

namespace kdsp {

class CImgBut;

// Run at release; `user` is the button's user value.
using ButtonAction = std::function<void(CImgBut& button, void* user)>;

enum class ButtonMode : unsigned char { Toggle = 0, Push = 1 };

class CImgBut {
  public:
    ButtonAction action;   // may be empty
    bool changed = false;  // raised by actions that edit the image; the scheduler clears it
    ButtonMode mode = ButtonMode::Push;
    int x = 0, y = 0, w = 0, h = 0;  // page pixels
    bool state = false;              // picks the picture: true = pictureOn
    const QImage* pictureOn = nullptr;
    const QImage* pictureOff = nullptr;
    bool pressed = false;       // a press started inside
    void* userValue = nullptr;  // handed to the action (a bound field or page context)

    // Draws the picture of the current state into the rectangle; a missing picture draws
    // nothing.
    void Paint(QPainter& surface) const;
    // Inside: pressed, state flipped, true. Outside: nothing changes, false.
    bool MouseDown(int px, int py);
    // Fires wherever the pointer is released (see the .cpp for the push/toggle rules).
    void MouseUp();

    bool Contains(int px, int py) const;
    // Places the button at `origin` with the size of its on picture (0 x 0 without one).
    void PlaceAt(int px, int py);
};

}  // namespace kdsp
