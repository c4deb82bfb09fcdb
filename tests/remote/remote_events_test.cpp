// The events WebSocket: changes from anywhere, the connection, transfers, edits sent over
// the socket, and clients that stop reading.
#include <QJsonArray>

#include "core/parameter_catalog.h"
#include "protocol/command_codes.h"
#include "remote/state_json.h"
#include "remote_fixture.h"

namespace kdsp::test {
namespace {

// Every message of one client, decoded.
struct Listener {
    explicit Listener(std::unique_ptr<QWebSocket> s) : socket(std::move(s)) {
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [this](const QString& m) {
            events.push_back(QJsonDocument::fromJson(m.toUtf8()).object());
        });
    }
    // The latest value a "fields" event gave the field, or nothing.
    std::optional<int64_t> Field(const QString& name) const {
        std::optional<int64_t> value;
        for (const QJsonObject& e : events) {
            const QJsonObject fields = e["fields"].toObject();
            if (e["type"] == "fields" && fields.contains(name))
                value = fields[name].toObject()["value"].toInteger();
        }
        return value;
    }
    std::optional<bool> Connected() const {
        std::optional<bool> connected;
        for (const QJsonObject& e : events)
            if (e["type"] == "device") connected = e["device"].toObject()["connected"].toBool();
        return connected;
    }
    bool Saw(const char* type) const {
        return std::any_of(events.begin(), events.end(), [&](const QJsonObject& e) { return e["type"] == type; });
    }
    std::unique_ptr<QWebSocket> socket;
    std::vector<QJsonObject> events;
};

TEST_F(RemoteTest, ChangesFromAnyoneReachEveryListener) {
    Start();
    Listener a(OpenEvents());
    Listener b(OpenEvents());
    ASSERT_EQ(service->eventClients().size(), 2u);
    // From another client over HTTP.
    ASSERT_EQ(Patch(R"({"MaxVolumeMusic": 22})").status, 200);
    EXPECT_TRUE(PumpUntil([&] { return a.Field("MaxVolumeMusic") == 22 && b.Field("MaxVolumeMusic") == 22; }));
    // From the editor: a page writes the live image in place and tells nobody.
    catalog::Write(session->image(), *catalog::Find("EchoLevel"), 9);
    EXPECT_TRUE(PumpUntil([&] { return a.Field("EchoLevel") == 9 && b.Field("EchoLevel") == 9; }));
    // Fields that did not change are not sent.
    EXPECT_FALSE(a.Field("MaxVolumeMic"));
}

TEST_F(RemoteTest, EditsOverTheSocketAreCheckedLikeAPatch) {
    Start();
    Listener a(OpenEvents());
    Listener b(OpenEvents());
    a.socket->sendTextMessage(R"({"type": "set", "fields": {"MaxVolumeMic": 19}})");
    EXPECT_TRUE(PumpUntil([&] { return b.Field("MaxVolumeMic") == 19; }));
    EXPECT_TRUE(DeviceHas("MaxVolumeMic", 19));
    a.socket->sendTextMessage(R"({"type": "set", "fields": {"MaxVolumeMic": 99}})");
    EXPECT_TRUE(PumpUntil([&] {
        return !a.events.empty() && a.events.back()["type"] == "error" &&
               a.events.back()["field"] == "MaxVolumeMic";
    }));
    EXPECT_EQ(remote::EditedValue(session->image(), *catalog::Find("MaxVolumeMic")), 19);
}

TEST_F(RemoteTest, ManyChangesOfOneFieldEndWithTheLastValueOnTheDevice) {
    Start();
    Listener a(OpenEvents());
    // A dragged fader: sixty values within a tick or two, coalesced by the scheduler.
    for (int v = 0; v <= 60; ++v)
        a.socket->sendTextMessage(QStringLiteral(R"({"type":"set","fields":{"MaxVolumeMusic":%1}})").arg(v));
    EXPECT_TRUE(DeviceHas("MaxVolumeMusic", 60));
    const auto codes = bus->ReceivedCodes();
    EXPECT_LT(std::count(codes.begin(), codes.end(), code::kMaxVolumeMusic), 61);
}

TEST_F(RemoteTest, UnplugAndReplugAreReportedAndTheServiceGoesOn) {
    Start();
    Listener a(OpenEvents());
    bus->Unplug();
    EXPECT_TRUE(PumpUntil([&] { return a.Connected() == false; }));
    EXPECT_EQ(Send(Request()).status, 200);
    bus->Plug();
    EXPECT_TRUE(PumpUntil([&] { return a.Connected() == true; }));
    // The processor that came back is read again; an edit after that reaches it.
    ASSERT_TRUE(PumpUntil([&] {
        const auto codes = bus->ReceivedCodes();
        return std::count(codes.begin(), codes.end(), code::kReadSlot) == 2 &&
               !session->link().IsTransferRunning();
    }));
    ASSERT_EQ(Patch(R"({"EchoLevel": 3})").status, 200);
    EXPECT_TRUE(DeviceHas("EchoLevel", 3));
}

TEST_F(RemoteTest, TransferProgressIsReported) {
    Start();
    Listener a(OpenEvents());
    ASSERT_EQ(Send(Request("POST", "/api/v1/slots/disco/load")).status, 202);
    EXPECT_TRUE(PumpUntil([&] {
        return std::any_of(a.events.begin(), a.events.end(), [](const QJsonObject& e) {
            return e["type"] == "transfer" && e["running"] == false && e["ok"] == true;
        });
    }));
    const auto progress = std::count_if(a.events.begin(), a.events.end(), [](const QJsonObject& e) {
        return e["type"] == "transfer" && e.contains("done");
    });
    EXPECT_EQ(progress, 30);
}

TEST_F(RemoteTest, ClientThatStopsReadingIsDropped) {
    Start();
    Listener reader(OpenEvents());
    // A client that completes the handshake and then never reads again.
    QTcpSocket stalled;
    stalled.setReadBufferSize(1);
    stalled.connectToHost(QHostAddress::LocalHost, service->port());
    ASSERT_TRUE(PumpUntil([&] { return stalled.state() == QAbstractSocket::ConnectedState; }));
    stalled.write("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1:" +
                  QByteArray::number(service->port()) +
                  "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    ASSERT_TRUE(PumpUntil([&] { return service->eventClients().size() == 2; }));
    // Whole-image changes, until the stalled client's unsent data passes the limit.
    ParameterImage& image = session->image();
    const ParameterImage original = image;
    for (int round = 0; round < 2000 && service->eventClients().size() == 2; ++round) {
        for (auto& byte : image.bytes) byte = static_cast<uint8_t>(byte ^ 0x55);
        service->publishChanges();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(service->eventClients().size(), 1u);
    EXPECT_EQ(reader.socket->state(), QAbstractSocket::ConnectedState);
    image = original;
}

}  // namespace
}  // namespace kdsp::test
