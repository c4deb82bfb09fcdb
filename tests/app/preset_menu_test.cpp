// The preset menu: its items, captions and slot tags, and what each item does.
#include "app/preset_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/editor_context.h"
#include "app/preset_actions.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;

// Takes the preset menu from a real EditorContext and works it as a user would: Submenu and Item
// find entries by caption, trigger() runs them, and the recording port, the scripted dialogs or
// the prompter show what came of it. Captions lists the texts of one menu in order, where a
// separator appears as an empty string, so the places of the separators are checked too. Slots are
// told apart by the number stored in each action's data, which equals its position in the submenu.
QStringList Captions(const QMenu& menu) {
    QStringList out;
    for (const QAction* a : menu.actions()) out << a->text();
    return out;
}

// Looks at one level only, so deeper menus take nested calls. The result is null when no caption
// matches, and also when the matching item has no submenu.
QMenu* Submenu(const QMenu& menu, const QString& caption) {
    for (QAction* a : menu.actions())
        if (a->text() == caption) return a->menu();
    return nullptr;
}

// The whole caption has to match, and the first match wins.
QAction* Item(const QMenu& menu, const QString& caption) {
    for (QAction* a : menu.actions())
        if (a->text() == caption) return a;
    return nullptr;
}

class PresetMenuTest : public ::testing::Test {
  protected:
    PresetMenuTest() : context((test::App(), prompter), dialogs) {
        auto owned = std::make_unique<test::RecordingPort>();
        port = owned.get();
        context.attachDevice(std::move(owned));
        // Here the fourth field of the page is set and the third left empty, the reverse of the
        // preset action tests: showing the panel is counted, not reloading it.
        context.registerPage({Page::SystemPanel, nullptr, {}, [this] { ++panelShown; }});
    }
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    EditorContext context;
    test::RecordingPort* port = nullptr;
    int panelShown = 0;
};

TEST_F(PresetMenuTest, ItemsCaptionsAndTags) {
    const QMenu& menu = context.presetMenu();
    EXPECT_EQ(menu.objectName(), "PopupMenu1");
    EXPECT_EQ(Captions(menu),
              QStringList({"Undo", "Redo", "", "Store as A", "Store as B", "Switch A/B",
                           QString::fromUtf8("Compare with device\u2026"), "", "Save", "Load",
                           "System Control", "", QString::fromUtf8("Import EQ\u2026"),
                           QString::fromUtf8("Export EQ\u2026"),
                           QString::fromUtf8("Save chart as picture\u2026")}));

    QMenu* save = Submenu(menu, "Save");
    QMenu* load = Submenu(menu, "Load");
    ASSERT_TRUE(save && load);
    EXPECT_EQ(Captions(*save), QStringList({"Save To File", "Save To Device"}));
    EXPECT_EQ(Captions(*load), QStringList({"Load From File", "Load From Device"}));

    // The position is the slot number: Start Up is 0, KARAOKE 7, DISCO 8 and Factory Preset 9.
    const QStringList slotNames{"Start Up", "1", "2",       "3",     "4",
                                "5",        "6", "KARAOKE", "DISCO", "Factory Preset"};
    QMenu* toDevice = Submenu(*save, "Save To Device");
    QMenu* fromDevice = Submenu(*load, "Load From Device");
    ASSERT_TRUE(toDevice && fromDevice);
    EXPECT_EQ(Captions(*toDevice), slotNames.mid(0, 9));  // the factory preset is never written
    EXPECT_EQ(Captions(*fromDevice), slotNames);
    for (QMenu* m : {toDevice, fromDevice})
        for (int i = 0; i < m->actions().size(); ++i) EXPECT_EQ(m->actions()[i]->data().toInt(), i);
    EXPECT_EQ(fromDevice->actions().last()->objectName(), "N4");
}

TEST_F(PresetMenuTest, DeviceItemsUseTheirSlot) {
    QMenu& menu = context.presetMenu();
    Item(*Submenu(*Submenu(menu, "Save"), "Save To Device"), "DISCO")->trigger();
    Item(*Submenu(*Submenu(menu, "Load"), "Load From Device"), "Factory Preset")->trigger();
    Item(*Submenu(*Submenu(menu, "Load"), "Load From Device"), "Start Up")->trigger();
    // DISCO is slot 8, and true means that the write went through writeSlot.
    EXPECT_THAT(port->writes, ElementsAre(test::RecordingPort::Write{8, true}));
    // Factory Preset is slot 9 and Start Up slot 0, in the order they were triggered, both read
    // with mode 3.
    EXPECT_THAT(port->reads,
                ElementsAre(test::RecordingPort::Read{9, 3}, test::RecordingPort::Read{0, 3}));
}

TEST_F(PresetMenuTest, FileItemsAndSystemControl) {
    QMenu& menu = context.presetMenu();
    // No answer is set, so both dialogs are cancelled. They note the filter before looking at the
    // answer, which is enough to show that each item opened its dialog.
    Item(*Submenu(menu, "Save"), "Save To File")->trigger();
    Item(*Submenu(menu, "Load"), "Load From File")->trigger();
    EXPECT_THAT(dialogs.filters, ElementsAre("Audio Setting(*.aex)|*.aex",
                                             "Audio Setting(*.aex)|*.aex|All Files(*.*)|*.*"));
    Item(menu, "System Control")->trigger();
    EXPECT_EQ(panelShown, 1);
}

TEST_F(PresetMenuTest, DeviceItemsWithoutADeviceSaySo) {
    // The recording port is replaced here, so port must not be used in the rest of this test.
    // OfflinePort reports to the same prompter that the test reads.
    context.attachDevice(std::make_unique<OfflinePort>(prompter));
    QMenu& menu = context.presetMenu();
    Item(*Submenu(*Submenu(menu, "Save"), "Save To Device"), "1")->trigger();
    Item(*Submenu(*Submenu(menu, "Load"), "Load From Device"), "2")->trigger();
    EXPECT_THAT(prompter.messages, ElementsAre("No connecting device!", "No connecting device!"));
}

}  // namespace
}  // namespace kdsp
