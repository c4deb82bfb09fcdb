// The preset menu's editing entries: "Undo <what>" and "Redo <what>" (named when the menu
// opens), the A/B comparison and "Compare with device…".
#pragma once

class QMenu;

namespace kdsp {

class AbCompare;
class EditHistory;
class PresetActions;

inline constexpr char kStoreAsA[] = "Store as A";
inline constexpr char kStoreAsB[] = "Store as B";
inline constexpr char kSwitchAB[] = "Switch A/B";
inline constexpr char kCompareWithDevice[] = "Compare with device\u2026";

void AddEditItems(QMenu& menu, EditHistory& history, AbCompare& ab, PresetActions& presets);

}  // namespace kdsp
