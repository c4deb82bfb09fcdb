// What every page borrows from the editor's shared state: pictures, fonts, the Logo setting
// and the connected flag, in the form the page frame reads them. The main window owns one
// and lends it to every module page.
#pragma once

#include "ui/controls/page_shared.h"
#include "ui/controls/shared_fonts.h"

namespace kdsp {

class EditorContext;

class PageEnvironment {
  public:
    explicit PageEnvironment(EditorContext& context);
    PageEnvironment(const PageEnvironment&) = delete;
    PageEnvironment& operator=(const PageEnvironment&) = delete;

    EditorContext& context() const { return context_; }
    const PageShared& shared() const { return shared_; }
    const QFont* valueFont() const { return &fonts_.value; }

  private:
    EditorContext& context_;
    SharedFonts fonts_;
    PageShared shared_;
};

}  // namespace kdsp
