// The page record of the editor: pictures, fonts, the Logo setting and the link state from
// the editor's shared state, with the page-wide editing hooks. The main page owns it and
// lends it to every module page.
#pragma once

#include "ui/controls/page_shared.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp {

class EditorContext;

// Fills `shared` for the editor; `fonts` receives the context's fonts and must live as long
// as `shared`.
void ShareEditor(PageShared& shared, EditorContext& context, SharedFonts& fonts);

}  // namespace kdsp
