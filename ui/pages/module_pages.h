// The eight module pages, TForm2 to TForm9: borderless pages shown modally from the main
// page's page buttons, each with its background, its return button (which closes it) and
// its EQPass button. Their controls are bound by the page classes that extend these.
#pragma once

#include <memory>

#include "app/editor_context.h"
#include "ui/controls/page_frame.h"
#include "ui/layout/page_layout.h"

namespace kdsp {

class PageEnvironment;

struct ModulePageInfo {
    Form form;
    layout::PageId page;
    int background;  // skin picture number
};

// In window order, TForm2 first.
extern const std::array<ModulePageInfo, 8> kModulePageInfo;
const ModulePageInfo& ModulePageInfoOf(Form form);

class ModulePageFrame : public PageFrame {
    Q_OBJECT

  public:
    ModulePageFrame(const PageEnvironment& env, Form form, QWidget* parent = nullptr);

    Form form() const { return info_.form; }
    const layout::ModulePage& layout() const { return layout::modulePage(info_.page); }

  protected:
    const PageEnvironment& env_;

  private:
    const ModulePageInfo& info_;
};

// One window class per module page, named by its form; each lives with its kind of page:
// equalizer_pages.h, output_pages.h, effect_pages.h.
class TForm2;  // Mic Equalizer
class TForm3;  // Main Output
class TForm4;  // Center Output
class TForm5;  // Surround Output
class TForm6;  // Subwoofer Output
class TForm7;  // Music Equalizer
class TForm8;  // Echo Effect
class TForm9;  // Reverb Effect

// The module page of a form (Form::MicEq .. Form::ReverbEffect).
std::unique_ptr<ModulePageFrame> MakeModulePage(const PageEnvironment& env, Form form,
                                                QWidget* parent = nullptr);

}  // namespace kdsp
