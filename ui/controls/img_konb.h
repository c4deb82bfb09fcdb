// CImgKonb: a rotary knob, a picture turned about its centre in proportion to the value,
// changed by dragging around the centre, by the wheel and by the arrow keys, with an
// optional value field.
#pragma once

#include "ui/controls/control_callbacks.h"
#include "ui/controls/img_edit.h"

class QImage;
class QPainter;

namespace kdsp {

class CImgKonb {
  public:
    int x = 0, y = 0, w = 0, h = 0;  // the picture is drawn in this size, centred in it
    CImgEdit valueField;             // painted and fed only when showValue is set
    int min = 0;
    int max = 100;
    int value = 0;
    void* boundField = nullptr;  // written by the change callback
    bool selected = false;       // receives arrow keys; picks the picture
    bool changed = false;        // the scheduler's flag
    bool showValue = false;
    FormatCallback formatCallback;
    ChangeCallback<CImgKonb> changeCallback;
    const QImage* pictureNormal = nullptr;  // the cap with its pointer mark, upright at angle 0
    const QImage* pictureSelected = nullptr;
    bool dragging = false;

    void Paint(QPainter& surface) const;
    bool MouseDown(int px, int py);
    void MouseMove(int px, int py);
    void MouseUp();
    void MouseWheel(int delta, int px, int py);
    void KeyDown(int key);
    bool IsSelected() const { return selected; }
    void Select(bool on) { selected = on; }
    // Typing goes to the value field when it is shown.
    void KeyPress(char ch);

    void UpdateText();
    void NotifyChange();

    bool Contains(int px, int py) const;
    // Drawing angle in degrees, clockwise from straight up: min at -150, max at +150.
    double AngleDegrees() const;
    // The value one drag step heads for with the pointer at (px, py).
    int DragTarget(int px, int py) const;

  private:
    void Step(int newValue);
};

}  // namespace kdsp
