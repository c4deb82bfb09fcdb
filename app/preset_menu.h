// The preset menu of the main window (`PopupMenu1`): Save (to a file, to a device slot),
// Load (from a file, from a device slot) and System Control. Slot entries carry their slot
// number as the action's data.
#pragma once

#include <QMenu>
#include <functional>
#include <memory>

namespace kdsp {

class PresetActions;

// openSystemPanel runs for "System Control".
std::unique_ptr<QMenu> BuildPresetMenu(PresetActions& actions,
                                       std::function<void()> openSystemPanel,
                                       QWidget* parent = nullptr);

}  // namespace kdsp
