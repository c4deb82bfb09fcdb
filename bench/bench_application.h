// The application object of a benchmark program that paints: offscreen unless the caller
// chose a platform, and never destroyed, since a static one would be torn down after the
// Qt globals it still uses at process exit.
#pragma once

#include <QApplication>

namespace kdsp::bench {

inline QApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kdsp_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace kdsp::bench
