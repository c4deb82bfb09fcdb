/*
 * Creates the editor's windows and registers each with the context through callbacks that hold
 * plain pointers.
 */
#include "ui/system/editor_windows.h"

#include <stdexcept>

#include "app/editor_context.h"
#include "ui/system/editor_slot_transfers.h"

namespace kdsp {

// Throws for a form without a module page, such as Form::Main.
ModulePageFrame& EditorWindows::module(Form form) {
    for (const auto& page : modules)
        if (page && page->form() == form) return *page;
    throw std::invalid_argument("no such module page");
}

EditorWindows CreateEditorWindows(EditorContext& context) {
    EditorWindows w;
    w.main = std::make_unique<TForm1>(context);
    TForm1* main = w.main.get();
    // The callback captures the window's heap address, not w, so it stays valid when w is moved to
    // the caller.
    context.registerPage({Form::Main, main, [main] { main->ReloadFromImage(); }, {}});

    for (std::size_t i = 0; i < w.modules.size(); ++i) {
        w.modules[i] = MakeModulePage(main->environment(), kModulePageInfo[i].form, main);
        ModulePageFrame* page = w.modules[i].get();
        context.registerPage({page->form(), page, [page] { page->ReloadFromImage(); },
                              [page] { page->ShowModal(); }});
    }

    w.systemPanel = MakeSystemPanel(
        context, [main] { main->ShowMaxVolumes(); }, main);
    TForm11* panel = w.systemPanel.get();
    // No reload callback is given for the panel.
    context.registerPage({Form::SystemPanel, panel, {}, [panel] { panel->OpenSystemPanel(); }});
    return w;
}

}  // namespace kdsp
