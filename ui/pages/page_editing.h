// What every page does alike for editing safely: its gestures close undo steps, the editor
// keys (Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo, F2 switches A/B, Ctrl+S Save To File,
// Ctrl+O Load From File) work on every page, a dropped preset file is opened, and the main
// page shows the preset in use.
#pragma once

namespace kdsp {

class EditorContext;
struct PageShared;

void BindEditing(PageShared& shared, EditorContext& context);
// Whether a key with its modifiers is one of the editor keys, and runs it.
bool RunEditorKey(EditorContext& context, int key, int modifiers);

}  // namespace kdsp
