// Cascading submenus that never cover the menus they opened from. Near the right edge of the
// screen Qt turns a submenu to the left of its parent, but the next level down opens to the
// right again, over the menu two levels up; this puts it on the side where it covers none.
#pragma once

class QMenu;

namespace kdsp {

// Watches every submenu under `menu` (present now) and moves one that would cover one of its
// open parent menus to the other side of its own parent.
void KeepSubmenusBesideParents(QMenu& menu);

}  // namespace kdsp
