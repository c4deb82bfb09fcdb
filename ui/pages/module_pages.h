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

// One window class per module page, named by its form.
template <Form F>
class ModulePageOf : public ModulePageFrame {
  public:
    explicit ModulePageOf(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, F, parent) {}
};

using TForm2 = ModulePageOf<Form::MicEq>;           // Mic Equalizer
using TForm3 = ModulePageOf<Form::MainOutput>;      // Main Output
using TForm4 = ModulePageOf<Form::CenterOutput>;    // Center Output
using TForm5 = ModulePageOf<Form::SurroundOutput>;  // Surround Output
using TForm6 = ModulePageOf<Form::SubOutput>;       // Subwoofer Output
using TForm7 = ModulePageOf<Form::MusicEq>;         // Music Equalizer
using TForm8 = ModulePageOf<Form::EchoEffect>;      // Echo Effect
using TForm9 = ModulePageOf<Form::ReverbEffect>;    // Reverb Effect

// The module page of a form (Form::MicEq .. Form::ReverbEffect).
std::unique_ptr<ModulePageFrame> MakeModulePage(const PageEnvironment& env, Form form,
                                                QWidget* parent = nullptr);

}  // namespace kdsp
