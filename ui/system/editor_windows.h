// The editor's windows, created in their fixed order: the main window (TForm1), the eight
// module pages (TForm2 to TForm9) and the System panel (TForm11). Each is registered with
// the editor context, which reloads them after a whole-image change and shows them modally.
#pragma once

#include <array>
#include <memory>

#include "ui/pages/main_page.h"
#include "ui/pages/module_pages.h"
#include "ui/system/system_panel.h"

namespace kdsp {

class EditorContext;

struct EditorWindows {
    // Declared first so that it is destroyed last: the other windows borrow from it.
    std::unique_ptr<TForm1> main;
    std::array<std::unique_ptr<ModulePageFrame>, 8> modules;  // TForm2 .. TForm9
    std::unique_ptr<TForm11> systemPanel;

    ModulePageFrame& module(Form form);
};

// The context's pictures, fonts and INI file must be set up. The windows must not outlive
// the context; the context must not use them after they are gone.
EditorWindows CreateEditorWindows(EditorContext& context);

}  // namespace kdsp
