// The remote service's speed goals, measured end to end on the loopback interface:
//  - a PATCH reaches the virtual processor within two ticks of the transmit scheduler
//    (10 ms each): from the request written to the record applied by the processor;
//  - 50 events clients each get a change within 20 ms: from the request written to the
//    last of the 50 clients holding the event.
// The clients run in the same thread as the service, so their own work is counted too.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <vector>

#include "app/prompter.h"
#include "core/parameter_catalog.h"
#include "../../tests/device/link_test_support.h"
#include "device/virtual_bus.h"
#include "remote/remote_service.h"
#include "remote/remote_session.h"
#include "remote/state_json.h"

namespace kdsp {
namespace {

using test::App;
using test::PumpUntil;

constexpr double kTickMs = 10.0;
constexpr int kFanOutClients = 50;

// `kdsp serve --simulate` in one object, with one keep-alive HTTP connection to it.
struct Served {
    Served() {
        App();
        auto virtualBus = std::make_unique<VirtualBus>();
        bus = virtualBus.get();
        session = std::make_unique<remote::RemoteSession>(std::move(virtualBus), prompter);
        remote::RemoteOptions options;
        options.port = 0;
        options.tokenFile = QStringLiteral("/nonexistent/kdsp-bench-tokens.json");
        options.requestsPerSecond = 1'000'000;  // the benchmark is the only client
        service = std::make_unique<remote::RemoteService>(session->host(), options);
        service->start();
        session->start();
        PumpUntil(
            [&] { return session->link().IsVersionOk() && !session->link().IsTransferRunning(); });
        http.connectToHost(QHostAddress::LocalHost, service->port());
        PumpUntil([&] { return http.state() == QAbstractSocket::ConnectedState; });
        QObject::connect(&http, &QTcpSocket::readyRead, [this] { http.readAll(); });
    }
    void Patch(const QByteArray& json) {
        http.write("PATCH /api/v1/state HTTP/1.1\r\nHost: 127.0.0.1:" +
                   QByteArray::number(service->port()) +
                   "\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(json.size()) + "\r\n\r\n" + json);
        http.flush();
    }
    test::FakePrompter prompter;
    VirtualBus* bus = nullptr;
    std::unique_ptr<remote::RemoteSession> session;
    std::unique_ptr<remote::RemoteService> service;
    QTcpSocket http;
};

void BM_PatchToProcessorRecord(benchmark::State& state) {
    Served served;
    const catalog::Field& echo = *catalog::Find("EchoLevel");
    int value = 0;
    double worst = 0;
    for (auto _ : state) {
        value = (value + 1) % 50;
        QElapsedTimer clock;
        clock.start();
        served.Patch("{\"EchoLevel\":" + QByteArray::number(value) + "}");
        const bool arrived = PumpUntil(
            [&] { return remote::EditedValue(served.bus->State().current, echo) == value; });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!arrived) state.SkipWithError("the record did not arrive");
        worst = std::max(worst, seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_ticks"] = worst / kTickMs;
}
BENCHMARK(BM_PatchToProcessorRecord)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

void BM_EventToFiftyClients(benchmark::State& state) {
    Served served;
    std::vector<std::unique_ptr<QWebSocket>> clients;
    std::vector<int> seen(kFanOutClients, -1);
    for (int i = 0; i < kFanOutClients; ++i) {
        auto client = std::make_unique<QWebSocket>();
        QObject::connect(client.get(), &QWebSocket::textMessageReceived,
                         [&seen, i](const QString& m) {
                             const qsizetype at = m.indexOf(QLatin1String("\"MaxVolumeMic\":{"));
                             if (at < 0) return;
                             const qsizetype v = m.indexOf(QLatin1String("\"value\":"), at);
                             seen[i] = m.mid(v + 8, m.indexOf('}', v) - v - 8).toInt();
                         });
        client->open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(served.service->port())));
        clients.push_back(std::move(client));
    }
    PumpUntil([&] { return served.service->eventClients().size() == kFanOutClients; }, 5000);
    if (served.service->eventClients().size() != kFanOutClients)
        state.SkipWithError("clients did not connect");
    int value = 0;
    double worst = 0;
    for (auto _ : state) {
        value = (value + 1) % 50;
        QElapsedTimer clock;
        clock.start();
        served.Patch("{\"MaxVolumeMic\":" + QByteArray::number(value) + "}");
        const bool all = PumpUntil([&] {
            return std::all_of(seen.begin(), seen.end(), [&](int v) { return v == value; });
        });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!all) state.SkipWithError("an event did not arrive");
        worst = std::max(worst, seconds * 1000.0);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst;
    state.counters["clients"] = kFanOutClients;
}
BENCHMARK(BM_EventToFiftyClients)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace kdsp
