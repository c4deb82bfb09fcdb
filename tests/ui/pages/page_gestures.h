// Mouse, wheel and typing gestures on a page, as a user makes them at a layout rectangle.
#pragma once

#include <QPoint>
#include <string_view>

#include "editor_rig.h"
#include "ui/controls/control_input.h"
#include "ui/controls/page_frame.h"
#include "ui/layout/page_layout.h"

namespace kdsp::test {

inline QPoint Centre(const layout::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

inline void ClickAt(PageFrame& page, const layout::Rect& r) {
    Click(page, Centre(r).x(), Centre(r).y());
}

inline void Wheel(PageFrame& page, const layout::Rect& r, int notches) {
    page.FormMouseWheel(notches * kWheelNotch, page.mapToGlobal(Centre(r)));
}

// Clicks a value field, types the text and presses Enter.
inline void Type(PageFrame& page, const layout::Rect& field, std::string_view text) {
    ClickAt(page, field);
    for (char c : text) page.FormKeyPress(c);
    page.FormKeyPress(kCharEnter);
}

}  // namespace kdsp::test
