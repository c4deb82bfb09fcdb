// The two equalizer pages: the Mic Equalizer and the Music Equalizer.
#pragma once

#include "ui/pages/module_pages.h"

namespace kdsp {

// Mic Equalizer
class TForm2 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm2(const PageEnvironment& env, QWidget* parent = nullptr);
};

// Music Equalizer
class TForm7 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm7(const PageEnvironment& env, QWidget* parent = nullptr);
};

}  // namespace kdsp
