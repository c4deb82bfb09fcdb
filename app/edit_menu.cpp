/*
 * Puts the undo, A/B and compare entries in front of what the menu already holds. Texts and
 * enabled states are refreshed on aboutToShow, so a change in the history or the sides needs no
 * call to the menu. The connections keep bare pointers: history, ab and presets must stay alive as
 * long as the menu can be used.
 */
#include "app/edit_menu.h"

#include <QAction>
#include <QMenu>

#include "app/ab_compare.h"
#include "app/edit_history.h"
#include "app/preset_actions.h"

namespace kdsp {
namespace {

QAction* Add(QMenu& menu, const char* objectName, const QString& caption, QKeySequence keys = {}) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    // The pages take the keys themselves; the menu only shows them.
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

}  // namespace

void AddEditItems(QMenu& menu, EditHistory& history, AbCompare& ab, PresetActions& presets) {
    // Taken before anything is added; for an empty menu it is null, and insertAction() then
    // appends.
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
    QMenu edits;  // built apart, then put in front of the preset entries
    QAction* undo = Add(edits, "mUndo", history.undoText(), QKeySequence::Undo);
    QAction* redo = Add(edits, "mRedo", history.redoText(), QKeySequence::Redo);
    edits.addSeparator();
    QAction* storeA = Add(edits, "mStoreA", QString::fromUtf8(kStoreAsA));
    QAction* storeB = Add(edits, "mStoreB", QString::fromUtf8(kStoreAsB));
    QAction* toggle =
        Add(edits, "mSwitchAB", QString::fromUtf8(kSwitchAB), QKeySequence(Qt::Key_F2));
    QAction* compare = Add(edits, "mCompare", QString::fromUtf8(kCompareWithDevice));
    edits.addSeparator();
    // The actions are children of edits, which is destroyed when this function returns and would
    // delete them, so menu becomes their parent. Inserting each one before the same first action
    // keeps their order.
    for (QAction* action : edits.actions()) {
        action->setParent(&menu);
        menu.insertAction(first, action);
    }

    EditHistory* h = &history;
    AbCompare* a = &ab;
    PresetActions* p = &presets;
    QObject::connect(undo, &QAction::triggered, &menu, [h] { h->undo(); });
    QObject::connect(redo, &QAction::triggered, &menu, [h] { h->redo(); });
    QObject::connect(storeA, &QAction::triggered, &menu, [a] { a->store(AbSide::A); });
    QObject::connect(storeB, &QAction::triggered, &menu, [a] { a->store(AbSide::B); });
    QObject::connect(toggle, &QAction::triggered, &menu, [a] { a->toggle(); });
    QObject::connect(compare, &QAction::triggered, &menu, [p] { p->CompareWithDevice(); });
    // Named and enabled as things stand when the menu opens.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [=] {
        undo->setText(h->undoText());
        undo->setEnabled(h->canUndo());
        redo->setText(h->redoText());
        redo->setEnabled(h->canRedo());
        // toggle() checks the same condition itself, so this only shows beforehand that a switch
        // would do nothing.
        toggle->setEnabled(a->stored(AbSide::A) && a->stored(AbSide::B));
    });
}

}  // namespace kdsp
