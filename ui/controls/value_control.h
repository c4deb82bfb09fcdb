// The value-text and change rules that faders and knobs share.
#pragma once

#include <cstdint>

#include "ui/controls/control_input.h"

namespace kdsp::detail {

// Formats the value into the control's value field, when a formatter is set.
template <class Control>
void UpdateValueText(Control& c) {
    if (c.formatCallback) c.valueField.SetText(c.formatCallback(c.value));
}

// Stores the value through the change handler and raises the changed flag; a control
// without handler never raises its flag.
template <class Control>
void NotifyValueChange(Control& c) {
    if (!c.changeCallback) return;
    c.changeCallback(c);
    c.changed = true;
}

// One user step: the text is rewritten and the change stored even when the value stayed
// at the end of its range, so such a step still raises the flag.
template <class Control>
void StepTo(Control& c, int newValue) {
    c.value = newValue;
    UpdateValueText(c);
    NotifyValueChange(c);
}

// A wheel movement over the control: whole notches, kept within [min, top].
template <class Control>
void WheelStep(Control& c, int delta, int top) {
    StepTo(c, ClampStep(static_cast<std::int64_t>(c.value) + WheelSteps(delta), c.min, top));
}

// Up and Down move one step within [min, top]; other keys have no rule.
template <class Control>
void ArrowStep(Control& c, int key, int top) {
    if (key != kKeyUp && key != kKeyDown) return;
    const int step = key == kKeyUp ? 1 : -1;
    StepTo(c, ClampStep(static_cast<std::int64_t>(c.value) + step, c.min, top));
}

}  // namespace kdsp::detail
