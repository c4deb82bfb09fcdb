// The two effect pages: the Echo Effect and the Reverb Effect.
#pragma once

#include "ui/pages/module_pages.h"

namespace kdsp {

// Echo Effect
class TForm8 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm8(const PageEnvironment& env, QWidget* parent = nullptr);
};

// Reverb Effect
class TForm9 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm9(const PageEnvironment& env, QWidget* parent = nullptr);
};

}  // namespace kdsp
