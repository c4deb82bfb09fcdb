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

// Mic Equalizer.
class TForm2 : public ModulePageFrame {
  public:
    explicit TForm2(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::MicEq, parent) {}
};
// Main Output.
class TForm3 : public ModulePageFrame {
  public:
    explicit TForm3(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::MainOutput, parent) {}
};
// Center Output.
class TForm4 : public ModulePageFrame {
  public:
    explicit TForm4(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::CenterOutput, parent) {}
};
// Surround Output.
class TForm5 : public ModulePageFrame {
  public:
    explicit TForm5(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::SurroundOutput, parent) {}
};
// Subwoofer Output.
class TForm6 : public ModulePageFrame {
  public:
    explicit TForm6(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::SubOutput, parent) {}
};
// Music Equalizer.
class TForm7 : public ModulePageFrame {
  public:
    explicit TForm7(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::MusicEq, parent) {}
};
// Echo Effect.
class TForm8 : public ModulePageFrame {
  public:
    explicit TForm8(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::EchoEffect, parent) {}
};
// Reverb Effect.
class TForm9 : public ModulePageFrame {
  public:
    explicit TForm9(const PageEnvironment& env, QWidget* parent = nullptr)
        : ModulePageFrame(env, Form::ReverbEffect, parent) {}
};

// The module page of a form (Form::MicEq .. Form::ReverbEffect).
std::unique_ptr<ModulePageFrame> MakeModulePage(const PageEnvironment& env, Form form,
                                                QWidget* parent = nullptr);

}  // namespace kdsp
