// CImgRoll: a vertical fader, a cap picture sliding along a track printed on the page
// background, with a value field above it.
#pragma once

#include "ui/controls/control_callbacks.h"
#include "ui/controls/img_but.h"
#include "ui/controls/img_edit.h"

namespace kdsp {

// Uses of the CImgBut fields: the rectangle is the track (the cap's width; the cap's
// height plus the travel); state = selected (pictureOn = active cap, pictureOff = normal
// cap); pressed = dragging; action stays empty.
class CImgRoll : public CImgBut {
  public:
    CImgEdit valueField;
    int min = 0;
    int max = 100;    // scale top: drawn at the top, and the span of the drag
    int limit = 100;  // highest value drag, wheel and keys may reach
    int value = 0;
    // `changed` (from CImgBut) is the scheduler's flag.
    FormatCallback formatCallback;
    ChangeCallback<CImgRoll> changeCallback;
    void* boundField = nullptr;  // written by the change callback
    int dragStartY = 0;
    int dragStartValue = 0;

    bool selected() const { return state; }
    bool IsSelected() const { return state; }
    void Select(bool on) { state = on; }
    bool dragging() const { return pressed; }

    // Cap at (x, y + CapOffset()) in its natural size, then the value field.
    void Paint(QPainter& surface) const;
    bool MouseDown(int px, int py);
    void MouseMove(int px, int py);
    void MouseUp();
    void MouseWheel(int delta, int px, int py);
    void KeyDown(int key);
    // Typing goes to the value field.
    void KeyPress(char ch);

    void UpdateText();
    void NotifyChange();
    // Top edge of the cap inside the track for the current value.
    int CapOffset() const;

  private:
    void Step(int newValue);
};

}  // namespace kdsp
