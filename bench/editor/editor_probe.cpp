// The editor started as kdsp-edit starts it (the virtual processor unplugged, its own INI
// file), for the start-up benchmark to run as a process of its own:
//   kdsp_editor_probe first-paint   ends as soon as the main window has painted;
//   kdsp_editor_probe every-page    shows every window once, one after the other, and
//                                   prints the resident memory in MB afterwards.
// The pixel ratio comes from QT_SCALE_FACTOR, the platform from QT_QPA_PLATFORM.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/editor/painted_once.h"
#include "bench/editor_stubs.h"
#include "device/virtual_bus.h"
#include "editor/editor_program.h"

namespace {

double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * getpagesize() / (1024.0 * 1024.0) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool everyPage = argc > 1 && std::strcmp(argv[1], "every-page") == 0;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    kdsp::bench::NoPrompter prompter;
    kdsp::bench::NoDialogs dialogs;
    kdsp::EditorProgram program(prompter, dialogs);
    auto bus = std::make_unique<kdsp::VirtualBus>();
    bus->Unplug();
    program.Create({std::move(bus), QDir(dir.path()).filePath(QStringLiteral("kdsp-edit.ini")),
                    nullptr});
    program.ShowMainWindow();
    kdsp::bench::WaitForPaint(program.mainWindow());
    if (!everyPage) {
        std::fflush(stdout);
        _exit(0);  // the time to the first paint is what counts, not the teardown
    }
    const std::vector<QWidget*> windows = program.windows();
    for (std::size_t i = 1; i < windows.size(); ++i) {
        windows[i]->show();
        kdsp::bench::WaitForPaint(*windows[i]);
        windows[i]->hide();
        QCoreApplication::processEvents();
    }
    std::printf("%.1f\n", ResidentMegabytes());
    std::fflush(stdout);
    _exit(0);
}
