// Cost of the device link: framing and parsing records, and whole-slot transfers against
// the virtual processor with no latency (its own thread, answers through the event queue)
// and against a loopback device that acknowledges at once on the user-interface thread,
// which leaves the editor's own cost per round trip.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "device/virtual_processor.h"
#include "protocol/command_codes.h"
#include "protocol/image_blocks.h"
#include "protocol/record_codec.h"

namespace kdsp {
namespace {

// Each transfer benchmark calls App() first, because answers reach the link through Qt's event
// queue, then creates a bus and connects a link to it before the timed loop. One iteration is one
// whole slot written or read, and PerBlock turns the total into a time per block. The parsing and
// building benchmarks need neither application nor bus: they work on byte buffers prepared before
// their loops. The application object is created on the first call, shared by the benchmarks that
// ask for it and never deleted; argc and argv are static because Qt keeps referring to them.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_device_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

class SilentNotices : public LinkNotices {
  public:
    void notify(LinkNotice, std::string_view) override {}
};

// Acknowledges every report through the event queue, without another thread.
class LoopbackDevice : public HidDevice {
  public:
    int outputReportLength() const override { return 65; }
    bool readable() const override { return true; }
    bool writeOutputReport(std::span<const uint8_t>) override {
        // The queued call lets this function return true before the acknowledgement is emitted; a
        // direct emit would re-enter the link in the middle of its own write. With the device as
        // context object, a call still pending when the device is destroyed is dropped.
        QMetaObject::invokeMethod(
            this, [this] { emit inputReport(ack_); }, Qt::QueuedConnection);
        return true;
    }

  private:
    // Built once per device, so encoding the acknowledgement is not part of each round trip.
    // QByteArray copies the bytes, so the local vector may go away.
    QByteArray ack_ = [] {
        const std::vector<uint8_t> r = MakeInputReport(code::kAck, std::vector<uint8_t>{1});
        return QByteArray(reinterpret_cast<const char*>(r.data()),
                          static_cast<qsizetype>(r.size()));
    }();
};

class LoopbackBus : public HidBus {
  public:
    std::vector<HidDeviceInfo> enumerate() override {
        return {{"loopback", kProcessorVendorId, kProcessorProductId, "loopback"}};
    }
    std::unique_ptr<HidDevice> open(const HidDeviceInfo&) override {
        return std::make_unique<LoopbackDevice>();
    }
};

// A link connected to `bus`, ready for transfers.
struct ConnectedLink {
    explicit ConnectedLink(HidBus& bus) : link(bus, live, volumes, notices) {
        link.SetTransferGateOpen(true);
        link.OnDeviceChange();
    }
    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    SilentNotices notices;
    // Declared last because it is constructed from the members above, which must exist before it
    // and outlive it.
    DeviceLink link;
};

void PerBlock(benchmark::State& state) {
    // The rate is blocks per second and kInvert turns it into seconds per block: 1,000 blocks in 2
    // s give 500 per second, shown as 0.002 s.
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBlockCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Bus>
void RunSlotWrite(benchmark::State& state, Bus& bus) {
    // Connecting happens before the loop and so is not timed.
    ConnectedLink connected(bus);
    for (auto _ : state) {
        if (!connected.link.WriteSlot(1)) state.SkipWithError("write failed");
    }
    PerBlock(state);
}

void BM_SlotWriteLoopback(benchmark::State& state) {
    App();
    LoopbackBus bus;
    RunSlotWrite(state, bus);
}
BENCHMARK(BM_SlotWriteLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SlotWriteVirtualProcessor(benchmark::State& state) {
    App();
    VirtualBus bus;
    RunSlotWrite(state, bus);
}
// Real time is used because the processor answers from its own thread, whose work and waits this
// thread's CPU time would miss.
BENCHMARK(BM_SlotWriteVirtualProcessor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SlotReadVirtualProcessor(benchmark::State& state) {
    App();
    VirtualBus bus;
    ConnectedLink connected(bus);
    for (auto _ : state) {
        if (!connected.link.ReadSlotAndWait(3, kReadModeUser).ok())
            state.SkipWithError("read failed");
    }
    PerBlock(state);
}
BENCHMARK(BM_SlotReadVirtualProcessor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseBlockReport(benchmark::State& state) {
    std::vector<uint8_t> payload{code::kBlockMarker, 7};
    // Resizing keeps the two leading bytes and fills only the added ones with 0xA5.
    payload.resize(2 + kBlockSize, 0xA5);
    const std::vector<uint8_t> report = MakeInputReport(code::kReadBlock, payload);
    std::size_t bytes = 0;
    for (auto _ : state) {
        ParseInputReport(report, [&](const ParsedRecord& r) { bytes += r.payloadSize; });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * report.size()));
}
BENCHMARK(BM_ParseBlockReport);

void BM_ParseThreeRecordReport(benchmark::State& state) {
    const std::string text = ":F00001010E\r\n:E600011009\r\n:BA000337370094\r\n";
    std::vector<uint8_t> report(64, 0);
    // The first byte holds the text length, here 13 + 13 + 17 = 43; the rest of the 64 bytes stays
    // zero.
    report[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), report.begin() + 1);
    int records = 0;
    for (auto _ : state) {
        ParseInputReport(report, [&](const ParsedRecord& r) { records += r.valid; });
    }
    benchmark::DoNotOptimize(records);
}
BENCHMARK(BM_ParseThreeRecordReport);

void BM_BuildBlockRecord(benchmark::State& state) {
    std::vector<uint8_t> payload(2 + kBlockSize, 0x5A);
    // One record is reused, so its construction is not timed.
    OutputRecord record;
    for (auto _ : state) {
        record.Build(code::kWriteBlock, payload);
        benchmark::DoNotOptimize(record.bytes().data());
    }
}
BENCHMARK(BM_BuildBlockRecord);

}  // namespace
}  // namespace kdsp
