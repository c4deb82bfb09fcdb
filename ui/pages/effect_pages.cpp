#include "ui/pages/effect_pages.h"

namespace kdsp {

TForm8::TForm8(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::EchoEffect, parent) {}

TForm9::TForm9(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::ReverbEffect, parent) {}

}  // namespace kdsp
