#include "app/preset_menu.h"

#include <array>
#include <cstdint>

#include "app/preset_actions.h"

namespace kdsp {
namespace {

struct SlotEntry {
    const char* objectName;  // empty where the entry has no name of its own
    const char* caption;
    uint8_t slot;
};

// The writable slots, as the Save To Device submenu lists them.
constexpr std::array<SlotEntry, 9> kSaveSlots{{
    {"StartUp1", "Start Up", 0},
    {"", "1", 1},
    {"", "2", 2},
    {"", "3", 3},
    {"", "4", 4},
    {"", "5", 5},
    {"", "6", 6},
    {"", "KARAOKE", 7},
    {"", "DISCO", 8},
}};

// Every slot can be read, the factory preset too.
constexpr std::array<SlotEntry, 10> kLoadSlots{{
    {"StartUp2", "Start Up", 0},
    {"", "1", 1},
    {"", "2", 2},
    {"", "3", 3},
    {"", "4", 4},
    {"", "5", 5},
    {"", "6", 6},
    {"", "KARAOKE", 7},
    {"", "DISCO", 8},
    {"N4", "Factory Preset", 9},
}};

QMenu* AddSubmenu(QMenu& parent, const char* objectName, const char* caption) {
    QMenu* menu = parent.addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(objectName));
    menu->menuAction()->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

QAction* AddItem(QMenu& parent, const char* objectName, const char* caption) {
    QAction* action = parent.addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

template <std::size_t N, typename Handler>
void AddSlotItems(QMenu& menu, const std::array<SlotEntry, N>& entries, Handler handler) {
    for (const SlotEntry& entry : entries) {
        QAction* action = AddItem(menu, entry.objectName, entry.caption);
        action->setData(entry.slot);
        const uint8_t slot = entry.slot;
        QObject::connect(action, &QAction::triggered, &menu, [handler, slot] { handler(slot); });
    }
}

}  // namespace

std::unique_ptr<QMenu> BuildPresetMenu(PresetActions& actions,
                                       std::function<void()> openSystemPanel, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    PresetActions* presets = &actions;

    QMenu* save = AddSubmenu(*menu, "mSave", "Save");
    QObject::connect(AddItem(*save, "mSaveToFile", "Save To File"), &QAction::triggered, save,
                     [presets] { presets->SavePresetFile(); });
    QMenu* toDevice = AddSubmenu(*save, "mSaveToDev", "Save To Device");
    AddSlotItems(*toDevice, kSaveSlots, [presets](uint8_t slot) { presets->SaveToDevice(slot); });

    QMenu* load = AddSubmenu(*menu, "mload", "Load");
    QObject::connect(AddItem(*load, "N2", "Load From File"), &QAction::triggered, load,
                     [presets] { presets->LoadPresetFileAsk(); });
    QMenu* fromDevice = AddSubmenu(*load, "N3", "Load From Device");
    AddSlotItems(*fromDevice, kLoadSlots,
                 [presets](uint8_t slot) { presets->LoadFromDevice(slot); });

    QObject::connect(AddItem(*menu, "mAllSet", "System Control"), &QAction::triggered, menu.get(),
                     [open = std::move(openSystemPanel)] {
                         if (open) open();
                     });
    return menu;
}

}  // namespace kdsp
