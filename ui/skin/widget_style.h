// The look of the stock widgets the editor shows over its dark skin: popup menus, the System
// panel, message boxes and Qt's own file dialogs. One palette and one style sheet, applied to
// the whole application, so no window is left light.
#pragma once

#include <QPalette>
#include <QString>

class QApplication;

namespace kdsp {

// How long the pointer rests on a control before its tooltip shows.
inline constexpr int kToolTipDelayMs = 600;

QPalette SkinPalette();
// What the palette alone cannot say: menu items with room around them, a highlight in the
// skin's accent, borders in its frame colour.
QString SkinStyleSheet();
// The Fusion style (it draws every widget from the palette on every platform), the palette
// and the style sheet. Behaviour stays Qt's: keyboard use, submenus, focus.
void ApplySkinStyle(QApplication& app);

}  // namespace kdsp
