// The editor as a process of its own against a trivial Qt widget program built the same way:
// from the start of the process to the first paint of its window, and the resident memory
// once every window has been shown at pixel ratio 1 and 2. Both run offscreen.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <vector>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_startup_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

QProcessEnvironment ProbeEnvironment(int ratio) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio));
    return env;
}

// Runs a probe to its end; its standard output, or nothing when it failed.
std::optional<QByteArray> RunProbe(const char* program, const QStringList& args, int ratio) {
    QProcess probe;
    probe.setProcessEnvironment(ProbeEnvironment(ratio));
    probe.start(QString::fromLocal8Bit(program), args);
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return std::nullopt;
    return probe.readAllStandardOutput();
}

double trivialMs = 0;  // the trivial program's median, measured first

void StartToFirstPaint(benchmark::State& state, const char* program, const QStringList& args,
                       bool trivial) {
    App();
    std::vector<double> runs;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!RunProbe(program, args, 1)) {
            state.SkipWithError("the probe failed");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    if (trivial) trivialMs = median;
    state.counters["median_ms"] = median;
    if (!trivial && trivialMs > 0) state.counters["x_trivial"] = median / trivialMs;
}

void BM_StartToFirstPaintTrivial(benchmark::State& state) {
    StartToFirstPaint(state, KDSP_WIDGET_PROBE, {}, true);
}
void BM_StartToFirstPaintEditor(benchmark::State& state) {
    StartToFirstPaint(state, KDSP_EDITOR_PROBE, {QStringLiteral("first-paint")}, false);
}
// The trivial program first: the editor's figure is given as a multiple of it.
BENCHMARK(BM_StartToFirstPaintTrivial)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstPaintEditor)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterEveryPage(benchmark::State& state) {
    App();
    const int ratio = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const std::optional<QByteArray> out =
            RunProbe(KDSP_EDITOR_PROBE, {QStringLiteral("every-page")}, ratio);
        if (!out) {
            state.SkipWithError("the probe failed");
            return;
        }
        state.counters["rss_MB"] = out->trimmed().toDouble();
    }
}
BENCHMARK(BM_ResidentAfterEveryPage)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
