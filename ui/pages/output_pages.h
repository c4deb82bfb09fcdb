// The four output pages: Main, Center, Surround and Subwoofer Output.
#pragma once

#include "ui/pages/module_pages.h"

namespace kdsp {

// Main Output
class TForm3 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm3(const PageEnvironment& env, QWidget* parent = nullptr);
};

// Center Output
class TForm4 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm4(const PageEnvironment& env, QWidget* parent = nullptr);
};

// Surround Output
class TForm5 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm5(const PageEnvironment& env, QWidget* parent = nullptr);
};

// Subwoofer Output
class TForm6 : public ModulePageFrame {
    Q_OBJECT

  public:
    explicit TForm6(const PageEnvironment& env, QWidget* parent = nullptr);
};

}  // namespace kdsp
