// The preset menu of the main window (`PopupMenu1`): Save (to a file, to a device slot),
// Load (from a file, from a device slot) and System Control. Slot entries carry their slot
// number as the action's data.
#pragma once

#include <QMenu>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace kdsp {

class PresetActions;

// The name a slot goes by: "Slot 1" .. "Slot 6", the others by their menu caption ("Start Up",
// "KARAOKE", "DISCO", "Factory Preset").
QString SlotName(uint8_t slot);

// openSystemPanel runs for "System Control".
std::unique_ptr<QMenu> BuildPresetMenu(PresetActions& actions,
                                       std::function<void()> openSystemPanel,
                                       QWidget* parent = nullptr);

}  // namespace kdsp
