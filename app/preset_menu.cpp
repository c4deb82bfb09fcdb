/*
 * Builds the popup menu and ties its items to PresetActions. Slot items come from one table of
 * captions, used twice with different counts and handlers: once for saving and once for loading.
 * SlotName words the same captions for use outside the menu.
 */
#include "app/preset_menu.h"

#include <cstdint>
#include <string_view>

#include "app/preset_actions.h"
#include "core/slot_captions.h"
#include "protocol/command_codes.h"

namespace kdsp {
namespace {

// The object names of the slot items that have one: the two Start Up entries and the
// factory preset.
constexpr const char* kSaveStartUpName = "StartUp1";
// Save and load each have a Start Up item, and the two need different object names to be told
// apart.
constexpr const char* kLoadStartUpName = "StartUp2";
// Given only in the load menu if the count for saving leaves the factory slot out.
constexpr const char* kFactoryName = "N4";

QMenu* AddSubmenu(QMenu& parent, const char* objectName, const char* caption) {
    QMenu* menu = parent.addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(objectName));
    // A submenu is also an action in its parent, so both carry the name and either can be looked
    // up by it.
    menu->menuAction()->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

// The parent menu owns the action it returns.
QAction* AddItem(QMenu& parent, const char* objectName, std::string_view caption) {
    QAction* action = parent.addAction(
        QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

// One item per slot, 0 up to `count` - 1: the writable slots for Save To Device, every slot,
// the factory preset too, for Load From Device.
template <typename Handler>
void AddSlotItems(QMenu& menu, std::size_t count, const char* startUpName, Handler handler) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto slot = static_cast<uint8_t>(i);
        const char* name = slot == kSlotStartUp   ? startUpName
                           : slot == kSlotFactory ? kFactoryName
                                                  : "";
        // at() throws when `count` runs past the caption table, rather than reading beyond it.
        const std::string_view caption = kSlotCaptions.at(i);
        QAction* action = AddItem(menu, name, caption);
        action->setData(slot);
        // Handler and slot are captured by value because both are gone after the loop; with the
        // menu as context, the connection ends when the menu does.
        QObject::connect(action, &QAction::triggered, &menu, [handler, slot] { handler(slot); });
    }
}

}  // namespace

QString SlotName(uint8_t slot) {
    // A slot without a caption is named by its raw number instead of reading past the table.
    if (slot >= kSlotCaptions.size()) return QStringLiteral("Slot %1").arg(slot);
    const std::string_view text = kSlotCaptions[slot];
    const QString caption = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    bool numbered = false;
    // `numbered` becomes true only when the whole caption is a number: "3" gives "Slot 3", while
    // "DISCO" stays as it is.
    caption.toInt(&numbered);
    return numbered ? QStringLiteral("Slot ") + caption : caption;
}

// The items keep a plain pointer to `actions`, which must outlive the menu. The caller owns the
// result; if a parent is given, the menu must be released before that parent is destroyed, since a
// QObject deletes its children.
std::unique_ptr<QMenu> BuildPresetMenu(PresetActions& actions,
                                       std::function<void()> openSystemPanel, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    PresetActions* presets = &actions;

    QMenu* save = AddSubmenu(*menu, "mSave", "Save");
    QObject::connect(AddItem(*save, "mSaveToFile", "Save To File"), &QAction::triggered, save,
                     [presets] { presets->SavePresetFile(); });
    QMenu* toDevice = AddSubmenu(*save, "mSaveToDev", "Save To Device");
    AddSlotItems(*toDevice, kUserSlotCount, kSaveStartUpName,
                 [presets](uint8_t slot) { presets->SaveToDevice(slot); });

    QMenu* load = AddSubmenu(*menu, "mload", "Load");
    QObject::connect(AddItem(*load, "N2", "Load From File"), &QAction::triggered, load,
                     [presets] { presets->LoadPresetFileAsk(); });
    QMenu* fromDevice = AddSubmenu(*load, "N3", "Load From Device");
    AddSlotItems(*fromDevice, kSlotCaptions.size(), kLoadStartUpName,
                 [presets](uint8_t slot) { presets->LoadFromDevice(slot); });

    QObject::connect(AddItem(*menu, "mAllSet", "System Control"), &QAction::triggered, menu.get(),
                     [open = std::move(openSystemPanel)] {
                         // Calling an empty std::function throws, so without a handler the item
                         // does nothing.
                         if (open) open();
                     });
    return menu;
}

}  // namespace kdsp
