// The editor's remote control: the phone and the pages edit one live image.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>
#include <algorithm>

#include "app/edit_history.h"
#include "core/parameter_catalog.h"
#include "editor_rig.h"
#include "protocol/command_codes.h"
#include "ui/remote/remote_control.h"

namespace kdsp::test {
namespace {

// Drives the editor's remote control from outside, over real HTTP and WebSocket connections on
// loopback, while the editor runs inside an EditorRig. Patch() plays a client's edit: it pumps
// until the reply finishes, reads the HTTP status and deletes the reply while its network manager
// still exists. The tests then look for one edit from several sides: the dialog, the main page,
// the codes sent, the undo history and the events socket. Results that arrive later are awaited
// with PumpUntil before the next step relies on them.
int Patch(quint16 port, const QByteArray& body) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/state").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.sendCustomRequest(request, "PATCH", body);
    PumpUntil([&] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

// Only the menu's own actions are searched, by caption, so an entry moved into a submenu would
// fail here.
TEST(RemoteControlInEditor, PresetMenuOffersIt) {
    EditorRig rig;
    const auto actions = rig.context.presetMenu().actions();
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const QAction* a) {
        return a->text() == QString::fromUtf8(kRemoteControlCaption);
    }));
}

TEST(RemoteControlInEditor, PhoneAndPagesShareTheLiveImage) {
    EditorRig rig;
    rig.Connect();
    RemoteControl& control = rig.program.remoteControl();
    RemoteDialog dialog(control);
    EXPECT_FALSE(dialog.enabled->isChecked());
    // Port 0 lets the system pick a free port, which is why the URLs below are built from
    // service.port().
    ASSERT_TRUE(control.start(QHostAddress(QHostAddress::LocalHost), 0));
    remote::RemoteService& service = *control.service();
    EXPECT_TRUE(dialog.enabled->isChecked());
    EXPECT_EQ(dialog.url->text(), QStringLiteral("http://127.0.0.1:%1/").arg(service.port()));

    // An events client is listed in the dialog.
    QWebSocket phone;
    QStringList events;
    QObject::connect(&phone, &QWebSocket::textMessageReceived, [&](const QString& m) { events << m; });
    phone.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/v1/events").arg(service.port())));
    ASSERT_TRUE(PumpUntil([&] { return dialog.clients->count() == 1; }));

    // The phone's edit shows on the main page and goes to the processor.
    int historySteps = 0;
    // Counting starts before the PATCH, so the step that the phone's edit adds later can be
    // awaited.
    QObject::connect(&rig.context.history(), &EditHistory::changed, [&] { ++historySteps; });
    ASSERT_EQ(Patch(service.port(), R"({"MaxVolumeMusic": 12})"), 200);
    EXPECT_TRUE(PumpUntil([&] { return rig.main().masterFader(0).value == 12; }));
    rig.Tick();
    const auto sent = rig.SentCodes();
    EXPECT_NE(std::find(sent.begin(), sent.end(), code::kMaxVolumeMusic), sent.end());
    // ... and, once the phone pauses, is a step of the editor's undo of its own (the title's
    // modified mark follows these steps).
    ASSERT_TRUE(PumpUntil([&] { return historySteps > 0; }));
    EXPECT_TRUE(rig.context.history().undo());
    // Pins only that 12 is gone, not which value the undo restores.
    EXPECT_NE(rig.main().masterFader(0).value, 12);

    // A page's edit reaches the phone.
    catalog::Write(rig.context.image(), *catalog::Find("MaxVolumeMic"), 21);
    EXPECT_TRUE(PumpUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const QString& e) {
            return e.contains(QLatin1String("\"MaxVolumeMic\":{\"text\":\"21\",\"value\":21}"));
        });
    }));

    // Clearing the box drops the service at once, so the reference taken from it must not be used
    // below. The phone's socket learns of the close later and has to be pumped for.
    dialog.enabled->setChecked(false);
    EXPECT_EQ(control.service(), nullptr);
    EXPECT_TRUE(dialog.url->text().isEmpty());
    EXPECT_TRUE(PumpUntil([&] { return phone.state() == QAbstractSocket::UnconnectedState; }));
}

TEST(RemoteControlInEditor, AnAddressThatCannotBeUsedIsShown) {
    EditorRig rig;
    RemoteDialog dialog(rig.program.remoteControl());
    dialog.address->setText(QStringLiteral("not an address"));
    dialog.enabled->setChecked(true);
    // The failed start puts the box back to unchecked, and the error begins with the address as
    // typed.
    EXPECT_FALSE(dialog.enabled->isChecked());
    EXPECT_EQ(rig.program.remoteControl().service(), nullptr);
    EXPECT_TRUE(dialog.error->text().startsWith(QStringLiteral("not an address: ")));
}

}  // namespace
}  // namespace kdsp::test
