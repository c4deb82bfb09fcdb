#include "ui/pages/equalizer_pages.h"

namespace kdsp {

TForm2::TForm2(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::MicEq, parent) {}

TForm7::TForm7(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::MusicEq, parent) {}

}  // namespace kdsp
