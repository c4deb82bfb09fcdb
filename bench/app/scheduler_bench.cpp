// The cost of one scheduler tick: with nothing to send (the idle case, 100 times a second)
// and with one raised flag deep in the scan order.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <vector>

#include "app/device_port.h"
#include "app/prompter.h"
#include "app/scan_order.h"
#include "app/transmit_scheduler.h"

namespace kdsp {
namespace {

struct SilentPrompter final : Prompter {
    void showMessage(std::string_view) override {}
    bool askYesNo(std::string_view, std::string_view) override { return false; }
};

struct CountingPort final : DevicePort {
    std::size_t sent = 0;
    bool connected() const override { return true; }
    bool syncPending() const override { return false; }
    void clearSyncPending() override {}
    void greet() override {}
    bool versionOk() const override { return true; }
    void send(const DeviceCommand&) override { ++sent; }
    void requestSlotRead(uint8_t, uint8_t) override {}
    bool readSlotAndWait(uint8_t) override { return false; }
    bool writeSlot(uint8_t) override { return true; }
    bool writeLiveImage(uint8_t) override { return true; }
};

// Every control of every page plugged, two flags where a group has several.
struct Plugged {
    Plugged() : scheduler(port, prompter, image, maxVolumes) {
        flags.resize(2 * ScanControlCount());
        std::size_t next = 0;
        for (const ScanRow& row : ScanOrder())
            for (std::size_t i = row.first; i < row.first + row.count; ++i) {
                scheduler.plug(row.item, i, reinterpret_cast<bool*>(&flags[next++]));
                scheduler.plug(row.item, i, reinterpret_cast<bool*>(&flags[next++]));
            }
    }
    ParameterImage image = DefaultImage();
    MaxVolumes maxVolumes;
    CountingPort port;
    SilentPrompter prompter;
    TransmitScheduler scheduler;
    std::vector<char> flags;  // bools that a vector<bool> would not give addresses of
};

void BM_SchedulerTickIdle(benchmark::State& state) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    Plugged p;
    for (auto _ : state) p.scheduler.SchedulerTick();
    benchmark::DoNotOptimize(p.port.sent);
}
BENCHMARK(BM_SchedulerTickIdle);

void BM_SchedulerTickLastBand(benchmark::State& state) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    Plugged p;
    for (auto _ : state) {
        p.flags.back() = 1;  // Mic EQ band 15, the last control of the scan
        p.scheduler.SchedulerTick();
    }
    if (p.port.sent != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("the band was not sent");
}
BENCHMARK(BM_SchedulerTickLastBand);

}  // namespace
}  // namespace kdsp
