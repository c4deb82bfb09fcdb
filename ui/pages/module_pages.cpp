#include "ui/pages/module_pages.h"

#include <stdexcept>

#include "ui/pages/effect_pages.h"
#include "ui/pages/equalizer_pages.h"
#include "ui/pages/output_pages.h"
#include "ui/pages/page_environment.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {

const std::array<ModulePageInfo, 8> kModulePageInfo{{
    {Form::MicEq, layout::PageId::MicEqualizer, kPicMicEqualizerBackground},
    {Form::MainOutput, layout::PageId::MainOutput, kPicMainOutputBackground},
    {Form::CenterOutput, layout::PageId::CenterOutput, kPicCenterOutputBackground},
    {Form::SurroundOutput, layout::PageId::SurroundOutput, kPicSurroundOutputBackground},
    {Form::SubOutput, layout::PageId::SubwooferOutput, kPicSubwooferOutputBackground},
    {Form::MusicEq, layout::PageId::MusicEqualizer, kPicMusicEqualizerBackground},
    {Form::EchoEffect, layout::PageId::EchoEffect, kPicEchoEffectBackground},
    {Form::ReverbEffect, layout::PageId::ReverbEffect, kPicReverbEffectBackground},
}};

const ModulePageInfo& ModulePageInfoOf(Form form) {
    for (const ModulePageInfo& info : kModulePageInfo)
        if (info.form == form) return info;
    throw std::invalid_argument("not a module page");
}

ModulePageFrame::ModulePageFrame(const PageEnvironment& env, Form form, QWidget* parent)
    : PageFrame(env.shared(), ModulePageInfoOf(form).background, parent),
      env_(env),
      info_(ModulePageInfoOf(form)) {
    setWindowTitle(
        QString::fromUtf8(layout().title.data(), static_cast<qsizetype>(layout().title.size())));
    // The bands the EQPass button flattens are bound with the page's controls.
    AddModulePageButtons(layout(), {});
}

std::unique_ptr<ModulePageFrame> MakeModulePage(const PageEnvironment& env, Form form,
                                                QWidget* parent) {
    switch (form) {
        case Form::MicEq:
            return std::make_unique<TForm2>(env, parent);
        case Form::MainOutput:
            return std::make_unique<TForm3>(env, parent);
        case Form::CenterOutput:
            return std::make_unique<TForm4>(env, parent);
        case Form::SurroundOutput:
            return std::make_unique<TForm5>(env, parent);
        case Form::SubOutput:
            return std::make_unique<TForm6>(env, parent);
        case Form::MusicEq:
            return std::make_unique<TForm7>(env, parent);
        case Form::EchoEffect:
            return std::make_unique<TForm8>(env, parent);
        case Form::ReverbEffect:
            return std::make_unique<TForm9>(env, parent);
        case Form::Main:
        case Form::SystemPanel:
            break;
    }
    throw std::invalid_argument("not a module page");
}

}  // namespace kdsp
