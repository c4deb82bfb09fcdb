#include "control_test_support.h"

#include <QApplication>

namespace kdsp::test {

void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "kdsp_controls_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application object would be torn down after the Qt
    // globals it still uses at process exit.
    new QApplication(argc, argv);
}

QImage Solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

StandInSkin::StandInSkin() {
    EnsureApplication();
    fonts = MakeSharedFonts();
    shared.picture = [this](int number) -> const QImage* {
        auto it = pictures.find(number);
        return it == pictures.end() ? nullptr : &it->second;
    };
    shared.fonts = &fonts;
    shared.linkState = [this] { return connected ? msg::LinkState::Connected : offline; };
}

const QImage* StandInSkin::Add(int number, int w, int h, QColor colour) {
    pictures[number] = Solid(w, h, colour);
    return &pictures[number];
}

}  // namespace kdsp::test

// Under the leak checker: fontconfig keeps a cache allocation alive for the whole process
// on purpose; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
