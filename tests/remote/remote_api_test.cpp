// The HTTP API against the virtual processor: every endpoint, and every refusal.
#include <QJsonArray>
#include <set>

#include "core/parameter_catalog.h"
#include "core/preset_file.h"
#include "protocol/command_codes.h"
#include "remote/pairing.h"
#include "remote/state_json.h"
#include "remote_fixture.h"

namespace kdsp::test {
namespace {

using remote::EditedValue;

TEST_F(RemoteTest, DeviceTellsConnectionVersionAndMaximumVolumes) {
    Start();
    // A Request without arguments fetches the device information; later tests use it as their
    // plain probe. The expected numbers come from the session rather than from constants.
    const Reply reply = Send(Request());
    ASSERT_EQ(reply.status, 200);
    const QJsonObject device = reply.json();
    EXPECT_TRUE(device["connected"].toBool());
    EXPECT_TRUE(device["versionOk"].toBool());
    EXPECT_EQ(device["version"].toInt(), session->link().DeviceVersion());
    EXPECT_EQ(device["musicMaxVol"].toInt(), session->maxVolumes().MusicMaxVol);
    EXPECT_EQ(device["micMaxVol"].toInt(), session->maxVolumes().MicMaxVol);
    EXPECT_FALSE(device["transferRunning"].toBool());
}

TEST_F(RemoteTest, StateListsEveryCatalogFieldWithItsText) {
    Start();
    const Reply reply = Send(Request("GET", "/api/v1/state"));
    ASSERT_EQ(reply.status, 200);
    const QJsonObject fields = reply.json()["fields"].toObject();
    EXPECT_EQ(fields.size(), static_cast<qsizetype>(catalog::Fields().size()));
    // One field stands for the rest. Its expected number and text are taken from the live image,
    // so the test does not depend on the processor's starting settings.
    const catalog::Field& delay = *catalog::Find("DelayCenter");
    const QJsonObject json = fields["DelayCenter"].toObject();
    EXPECT_EQ(json["value"].toInteger(), EditedValue(session->image(), delay));
    EXPECT_EQ(json["text"].toString().toStdString(), *catalog::Text(session->image(), delay));
    EXPECT_EQ(json["max"].toInteger(), delay.max);
    EXPECT_TRUE(json["writable"].toBool());
    // A field can be listed and still be read-only.
    EXPECT_FALSE(fields["Checksum"].toObject()["writable"].toBool());
}

// One field of each kind of command; each must reach the processor's settings.
TEST_F(RemoteTest, PatchedFieldsReachTheProcessor) {
    Start();
    struct Case {
        const char* field;
        int64_t value;
    };
    // The values differ in kind as well: 0x21 sets bits 0 and 5 of a switch field, and -40 and -5
    // show that the sign survives the way through JSON and the command.
    const Case cases[] = {
        {"MaxVolumeMusic", 41}, {"MixCenterMic", 12},      {"DelaySurroundR", 25000},
        {"MusicInput", 4},      {"OutputSwitches", 0x21},  {"MicEq[3].Gain", -40},
        {"SubLpf.Slope", 1},    {"EchoLevel", 33},         {"ReverbPreDelay", 80},
        {"MainComp.Threshold", -5},
    };
    QJsonObject body;
    // All the fields travel in one PATCH. The cast picks QJsonValue's 64-bit constructor; where
    // int64_t is long, the call would otherwise be ambiguous.
    for (const Case& c : cases) body[c.field] = qint64(c.value);
    const Reply reply = Patch(QJsonDocument(body).toJson().toStdString());
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    for (const Case& c : cases) {
        // The two checks cover separate steps: first the session's image holds the edit, then the
        // command for it has arrived at the processor.
        EXPECT_EQ(EditedValue(session->image(), *catalog::Find(c.field)), c.value) << c.field;
        EXPECT_TRUE(DeviceHas(c.field, c.value)) << c.field;
    }
}

TEST_F(RemoteTest, RefusedPatchChangesNothingAndNamesTheField) {
    Start();
    struct Case {
        std::string body;
        std::string contentType;
        int status;
        const char* field;
    };
    // The second and third rows pair a valid edit with a bad one, an unknown name or a value out
    // of range. Applying fields one by one would leave MaxVolumeMusic at 20, so the whole body has
    // to be checked first. Where no single field is at fault, the field name is expected to be
    // empty.
    const Case cases[] = {
        {"{\"MaxVolumeMusic\": 20,", "application/json", 400, ""},
        {R"({"MaxVolumeMusic": 20, "Volume": 3})", "application/json", 400, "Volume"},
        {R"({"MaxVolumeMusic": 20, "EchoLevel": 1000})", "application/json", 400, "EchoLevel"},
        {R"({"MaxVolumeMusic": 20})", "text/plain", 415, ""},
    };
    const ParameterImage before = session->image();
    const std::size_t records = bus->ReceivedCodes().size();
    for (const Case& c : cases) {
        const Reply reply = Send(Request("PATCH", "/api/v1/state").withBody(c.body, c.contentType));
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.json()["field"].toString().toStdString(), c.field) << c.body;
        EXPECT_FALSE(reply.json()["error"].toString().isEmpty()) << c.body;
    }
    // Gives a wrongly accepted edit time to be sent; without the wait, the comparisons below could
    // pass before the command went out.
    PumpFor(50);
    EXPECT_EQ(session->image(), before);
    EXPECT_EQ(bus->ReceivedCodes().size(), records);
}

TEST_F(RemoteTest, RequestsOutsideTheRulesAreRefused) {
    Start();
    const quint16 port = service->port();
    const std::string host = "127.0.0.1:" + std::to_string(port);
    struct Case {
        const char* name;
        Request request;
        int status;
    };
    // A known path with the wrong method gives 405, while a path that names nothing gives 404.
    // Saving to the factory slot counts as the latter although POST is the right method for a
    // save.
    const Case cases[] = {
        {"unknown path", Request("GET", "/etc/passwd"), 404},
        {"path outside the API", Request("GET", "/api/v1/../../x"), 404},
        {"wrong method", Request("DELETE", "/api/v1/state"), 405},
        {"slot load by GET", Request("GET", "/api/v1/slots/1/load"), 405},
        {"unknown slot", Request("POST", "/api/v1/slots/12/load"), 404},
        {"factory slot written", Request("POST", "/api/v1/slots/factory/save"), 404},
        {"another site's page", Request().with("Origin: http://evil.example"), 403},
        {"a rebound name", Request().withHost("evil.example:" + std::to_string(port)), 403},
        {"events without upgrade", Request("GET", "/api/v1/events"), 400},
    };
    for (const Case& c : cases) EXPECT_EQ(Send(c.request).status, c.status) << c.name;
    // The service's own origin passes, so the 403 above is due to the foreign name and not to the
    // mere presence of an Origin header.
    EXPECT_EQ(Send(Request().with("Origin: http://" + host)).status, 200);
}

TEST_F(RemoteTest, OversizeBodyIsRefusedBeforeItIsRead) {
    Start();
    // Only the header is sent: the answer comes without waiting for the 70 000 bytes.
    const QByteArray head = QByteArray::fromStdString(
        "PATCH /api/v1/state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(service->port()) +
        "\r\nContent-Type: application/json\r\nContent-Length: 70000\r\n\r\n");
    // 70000 is above the 65536 bytes a body may have, so Content-Length alone decides.
    const Reply reply = SendRaw(service->port(), head);
    EXPECT_EQ(reply.status, 413);
    // The connection has to close, because body bytes still on their way would otherwise be taken
    // for the next request.
    EXPECT_TRUE(reply.hasHeader("Connection: close"));
}

TEST_F(RemoteTest, MoreThanFiftyRequestsASecondGet429) {
    Start();
    int ok = 0;
    int limited = 0;
    // The fixture's now is the limiter's clock and stands still during the loop, so exactly 50
    // requests pass and 5 do not, however long the loop takes.
    for (int i = 0; i < 55; ++i) {
        const int status = Send(Request()).status;
        ok += status == 200;
        limited += status == 429;
    }
    EXPECT_EQ(ok, 50);
    EXPECT_EQ(limited, 5);
    // A full second refills the whole bucket; one request is enough to show that the client is not
    // shut out for good.
    now += 1000;
    EXPECT_EQ(Send(Request()).status, 200);
}

TEST_F(RemoteTest, OtherAddressesNeedAPairedToken) {
    // Listening beyond the loopback address turns pairing on; with the default address the other
    // tests need no token.
    Start(QHostAddress(QHostAddress::AnyIPv4));
    ASSERT_TRUE(service->pairingRequired());
    // The addresses to open are real ones, never the wildcard.
    const QStringList urls = service->urls();
    EXPECT_EQ(urls.last(), QStringLiteral("http://127.0.0.1:%1/").arg(service->port()));
    EXPECT_FALSE(urls.join(' ').contains(QLatin1String("0.0.0.0")));
    // A missing token and an unknown one get the same answer.
    EXPECT_EQ(Send(Request()).status, 401);
    EXPECT_EQ(Send(Request().with("Authorization: Bearer 0123")).status, 401);
    EXPECT_EQ(Send(Request("GET", "/")).status, 200);  // the page asks for the code

    Request pair("POST", "/api/v1/pair");
    pair.withBody(R"({"code": "x"})");
    EXPECT_EQ(Send(pair).status, 403);
    // The code is read after the failed attempt, so it would be the current one even if that
    // attempt had replaced it.
    pair.body = R"({"code": ")" + service->pairing().code().toStdString() + R"(", "name": "test"})";
    const Reply paired = Send(pair);
    ASSERT_EQ(paired.status, 200);
    const std::string token = paired.json()["token"].toString().toStdString();
    EXPECT_TRUE(paired.hasHeader("Set-Cookie: kdsp_token=" + token));
    // HttpOnly keeps the token from scripts in the page, and SameSite=Strict keeps browsers from
    // sending it with requests that other sites start.
    EXPECT_TRUE(paired.hasHeader("HttpOnly; SameSite=Strict"));

    EXPECT_EQ(Send(Request().with("Authorization: Bearer " + token)).status, 200);
    EXPECT_EQ(Send(Request().with("Cookie: kdsp_token=" + token)).status, 200);
    // The cookie matters most here, since a page cannot set an Authorization header on a browser
    // WebSocket. The same handshake without it must not connect.
    const auto events = OpenEvents({}, QByteArray::fromStdString("kdsp_token=" + token));
    EXPECT_EQ(events->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(OpenEvents()->state(), QAbstractSocket::UnconnectedState);

    // Revoking works on the running service: a token accepted a moment ago fails on the next
    // request.
    service->pairing().revokeAll();
    EXPECT_EQ(Send(Request().with("Authorization: Bearer " + token)).status, 401);
}

TEST_F(RemoteTest, SlotLoadReplacesTheLiveImage) {
    Start();
    // Slot 7 holds another image than the processor's settings.
    const catalog::Field& echo = *catalog::Find("EchoLevel");
    // Moves the live image away from the slot's. If both were equal, the final comparison would
    // hold before anything was loaded; the ASSERT_NE below guards that condition.
    ASSERT_EQ(Patch(R"({"EchoLevel": 5})").status, 200);
    ASSERT_TRUE(DeviceHas("EchoLevel", 5));
    const int64_t inSlot = EditedValue(bus->State().slotImages[kSlotKaraoke], echo);
    ASSERT_NE(inSlot, 5);
    const Reply reply = Send(Request("POST", "/api/v1/slots/karaoke/load"));
    // 202 says only that the transfer has started, so the image has to be waited for.
    EXPECT_EQ(reply.status, 202);
    EXPECT_TRUE(PumpUntil([&] { return session->image() == bus->State().slotImages[kSlotKaraoke]; }));
}

TEST_F(RemoteTest, SlotSaveWritesTheLiveImageAndRefusesASecondMeanwhile) {
    SimFaults slow;
    slow.latencyMs = 5;  // thirty blocks take a while
    Start(QHostAddress(QHostAddress::LocalHost), slow);
    ASSERT_EQ(Patch(R"({"EchoLevel": 7})").status, 200);
    const Request save("POST", "/api/v1/slots/3/save");
    const quint16 port = service->port();
    // All arrive before the first write has finished: whichever comes first starts, and no
    // other write or read may start meanwhile.
    auto statuses = [](const std::vector<Reply>& replies) {
        // A multiset ignores order but keeps duplicates: which request wins is open, but the
        // result must be one 202 and two 409.
        std::multiset<int> out;
        for (const Reply& r : replies) out.insert(r.status);
        return out;
    };
    const auto saves = SendAll(port, {Encode(save, port), Encode(save, port), Encode(save, port)});
    EXPECT_EQ(statuses(saves), (std::multiset<int>{202, 409, 409}));
    for (const Reply& r : saves) {
        if (r.status == 409) {
            EXPECT_EQ(r.json()["error"].toString(), "Another transfer is in progress!");
        }
    }
    EXPECT_TRUE(PumpUntil([&] { return EditedValue(bus->State().slotImages[3], *catalog::Find("EchoLevel")) == 7; }));
    // The slot can show the new EchoLevel before its last block is written. Without this second
    // wait, the loads below could both be refused because the save is still running.
    EXPECT_TRUE(PumpUntil([&] { return !session->port().transferRunning(); }));
    const Request load("POST", "/api/v1/slots/2/load");
    // Loads follow the same rule as saves: one starts, the other is refused.
    EXPECT_EQ(statuses(SendAll(port, {Encode(load, port), Encode(load, port)})),
              (std::multiset<int>{202, 409}));
    EXPECT_TRUE(PumpUntil([&] { return !session->port().transferRunning(); }));
    // A finished transfer has to free the way again, so the same save is accepted once more.
    EXPECT_EQ(Send(save).status, 202);
}

TEST_F(RemoteTest, SlotRequestsWithoutProcessorAreRefused) {
    Start();
    bus->Unplug();
    // The loss of the device is noticed only while the event loop runs; a request sent earlier
    // could still find it connected.
    ASSERT_TRUE(PumpUntil([&] { return !session->port().connected(); }));
    const Reply reply = Send(Request("POST", "/api/v1/slots/1/save"));
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.json()["error"].toString(), "No connecting device!");
    // The service itself keeps answering and reports the missing processor in the device
    // information.
    EXPECT_FALSE(Send(Request()).json()["connected"].toBool());
}

TEST_F(RemoteTest, CurrentPresetIsTheLiveImageAsAFile) {
    Start();
    // The edit makes the live image differ from the one read at the start, so a file built from an
    // older copy would fail the comparison.
    ASSERT_EQ(Patch(R"({"MaxVolumeMic": 17})").status, 200);
    const Reply reply = Send(Request("GET", "/api/v1/presets/current.aex"));
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body.size(), static_cast<qsizetype>(kPresetFileSize));
    ParameterImage image{};
    // The span only points into reply.body, so the reply has to live until decoding is done.
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(reply.body.constData()),
                                 static_cast<std::size_t>(reply.body.size()));
    // Decoding the download and comparing whole images covers every parameter at once, not just
    // the edited one.
    EXPECT_EQ(DecodePresetFile(bytes, image).status, PresetReadStatus::Loaded);
    EXPECT_EQ(image, session->image());
}

TEST_F(RemoteTest, PageIsBuiltInAndLocksItselfDown) {
    Start();
    const Reply reply = Send(Request("GET", "/"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.hasHeader("Content-Type: text/html"));
    // This directive of the content security policy forbids showing the page in a frame, so no
    // other site can lay its own content over the controls.
    EXPECT_TRUE(reply.hasHeader("frame-ancestors 'none'"));
    EXPECT_TRUE(reply.body.contains("/api/v1/events"));
    EXPECT_FALSE(reply.body.contains("https://")) << "nothing is fetched from elsewhere";
}

}  // namespace
}  // namespace kdsp::test
