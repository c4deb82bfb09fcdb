// The whole editor in one process, on the offscreen platform with the virtual processor:
// start-up to the first paint of the main window, CPU while idle with the 10 ms timer
// running and a device connected, and the resident memory after start-up.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/app_config.h"
#include "app/prompter.h"
#include "app/transmit_scheduler.h"
#include "bench/editor/painted_once.h"
#include "bench/editor_stubs.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "editor/editor_program.h"

namespace kdsp {
namespace {

double applicationMs = 0;  // creating the application object, once per process

QApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_editor_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QElapsedTimer clock;
        clock.start();
        auto* created = new QApplication(argc, argv);
        applicationMs = clock.nsecsElapsed() / 1e6;
        return created;
    }();
    return *app;
}

struct Editor {
    Editor() : program(prompter, dialogs) {}
    void start() {
        program.Create({std::make_unique<VirtualBus>(),
                        QDir(dir.path()).filePath(QStringLiteral("kdsp-edit.ini")), nullptr});
        program.ShowMainWindow();
        bench::WaitForPaint(program.mainWindow());
    }
    QTemporaryDir dir;
    bench::NoPrompter prompter;
    bench::NoDialogs dialogs;
    EditorProgram program;
};

void BM_StartupToFirstPaint(benchmark::State& state) {
    App();
    for (auto _ : state) {
        Editor editor;
        editor.start();
        state.PauseTiming();
        editor.program.context().scheduler().stop();
        state.ResumeTiming();
    }
    state.counters["application_object_ms"] = applicationMs;
}
// The first run in the process is the cold one (font database, picture decoding paths);
// registered first so it runs first.
BENCHMARK(BM_StartupToFirstPaint)
    ->Name("BM_StartupToFirstPaint/cold")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * getpagesize() / (1024.0 * 1024.0) : 0;
}

// One iteration of `seconds` of idle running; the counters carry the figures.
void BM_IdleWithDeviceConnected(benchmark::State& state) {
    App();
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Editor editor;
        editor.start();
        // The greeting, the (declined) sync question and the version reply.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        DeviceLink* link = editor.program.context().link();
        if (!link || !link->IsConnected() || !link->IsVersionOk()) {
            state.SkipWithError("the virtual processor did not connect");
            return;
        }
        state.counters["rss_MB"] = ResidentMegabytes();
        const double cpuBefore = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop idle;
        QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        state.counters["cpu_pct_of_core"] =
            100.0 * (CpuSeconds() - cpuBefore) / (wall.elapsed() / 1000.0);
        editor.program.context().scheduler().stop();
    }
}
BENCHMARK(BM_IdleWithDeviceConnected)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kdsp
