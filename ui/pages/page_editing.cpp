/*
 * Connects the callbacks in PageShared to the editor context and maps keys to editor actions.
 * BindEditing fills the callbacks, and its editorKey goes through RunEditorKey, so pages sharing
 * one PageShared answer the same keys. The callbacks keep a pointer to the context, which must
 * outlive them.
 */
#include "ui/pages/page_editing.h"

#include <Qt>

#include "app/ab_compare.h"
#include "app/edit_history.h"
#include "app/editor_context.h"
#include "app/preset_actions.h"
#include "app/preset_state.h"
#include "core/field_labels.h"
#include "ui/controls/page_shared.h"

namespace kdsp {

bool RunEditorKey(EditorContext& context, int key, int modifiers) {
    // Drops other modifier bits, such as the keypad flag, so that the exact comparisons below
    // still match.
    const int mods = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    // The comma operator runs the action and then returns true: the key counts as handled whatever
    // the action did.
    if ((ctrl && key == Qt::Key_Z)) return context.history().undo(), true;
    if ((ctrlShift && key == Qt::Key_Z) || (ctrl && key == Qt::Key_Y))
        return context.history().redo(), true;
    if (mods == 0 && key == Qt::Key_F2) return context.ab().toggle(), true;
    if (ctrl && key == Qt::Key_S) return context.presets().SavePresetFile(), true;
    if (ctrl && key == Qt::Key_O) return context.presets().LoadPresetFileAsk(), true;
    return false;
}

void BindEditing(PageShared& shared, EditorContext& context) {
    EditorContext* c = &context;
    // Closing the step at both ends keeps one gesture's edits apart from those before and after
    // it.
    shared.gestureStarts = [c] { c->history().closeStep(); };
    shared.gestureEnds = [c] { c->history().closeStep(); };
    shared.burst = [c](std::uintptr_t control) { c->history().burst(control); };
    shared.editorKey = [c](int key, int modifiers) { return RunEditorKey(*c, key, modifiers); };
    shared.fileDropped = [c](const QString& file) { c->presets().OpenPresetFile(file); };
    shared.presetCaption = [c] { return c->presetState().caption(c->image()); };
    shared.toolTip = [c](const void* value) {
        const auto* byte = static_cast<const uint8_t*>(value);
        const uint8_t* first = c->image().bytes.data();
        // Only a pointer into the image has a field: first + 5 gives offset 5, anything outside
        // gives an empty tip.
        if (byte < first || byte >= first + kImageSize) return QString();
        const catalog::Field* field = FieldContaining(static_cast<std::size_t>(byte - first));
        return field ? QString::fromStdString(RecordToolTip(c->image(), *field)) : QString();
    };
}

}  // namespace kdsp
