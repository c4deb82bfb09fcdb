#include "ui/pages/output_pages.h"

namespace kdsp {

TForm3::TForm3(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::MainOutput, parent) {}

TForm4::TForm4(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::CenterOutput, parent) {}

TForm5::TForm5(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::SurroundOutput, parent) {}

TForm6::TForm6(const PageEnvironment& env, QWidget* parent)
    : ModulePageFrame(env, Form::SubOutput, parent) {}

}  // namespace kdsp
