// The least a Qt widget program does before its first paint: the application object and
// one plain window of the main page's size. Built like kdsp_editor_probe, so the two
// start-up times compare the editor's own work.
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "bench/editor/painted_once.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(999, 600);
    window.show();
    kdsp::bench::WaitForPaint(window);
    std::fflush(stdout);
    _exit(0);
}
