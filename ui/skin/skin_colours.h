// The skin's colours: the generator prints the pictures with them, and the editor draws what
// it adds over the pictures (texts, popup menus, the System panel) in the same colours.
#pragma once

#include <QColor>

namespace kdsp::colour {
inline const QColor kPanelTop{0x34, 0x38, 0x3f};
inline const QColor kPanelBottom{0x23, 0x26, 0x2c};
inline const QColor kGroupFill{0x1b, 0x1e, 0x23, 150};
inline const QColor kGroupBorder{0x5a, 0x63, 0x70};
inline const QColor kGroupHeader{0x12, 0x14, 0x18, 200};
inline const QColor kTitle{0xf2, 0xb6, 0x48};  // amber silkscreen for group titles
inline const QColor kLabel{0xdc, 0xe0, 0xe6};
inline const QColor kScale{0xa8, 0xb1, 0xbc};
inline const QColor kTick{0x86, 0x90, 0x9c};
inline const QColor kSlot{0x08, 0x0a, 0x0c};
inline const QColor kScreen{0x0d, 0x11, 0x16};
inline const QColor kAccent{0xf2, 0xa0, 0x2c};
inline const QColor kGreen{0x3c, 0xd0, 0x6e};
inline const QColor kRed{0xe8, 0x40, 0x3a};
inline const QColor kCyan{0x52, 0xc8, 0xf5};
}  // namespace kdsp::colour
