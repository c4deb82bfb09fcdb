// The program's own parts: the command line, the single-instance guard, the error box for
// an error that escapes an event handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QWidget>

#include "app/editor_application.h"
#include "app/editor_options.h"
#include "app/single_instance.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

// Checks the parts around the editor window: ParseEditorOptions on argument lists and KDSP_DEVICE,
// SingleInstance objects talking over a local socket, BringToFront, and EditorApplication when an
// event handler throws. The two copies in an instance test live in one process and share its event
// loop, so WaitUntil has to run events before the other side can react. handOverToRunningCopy
// settles the role of a copy: true means its request was passed on and it can end, false that it
// should run, which it may do without being primary.
TEST(EditorOptions, SimulateAndTrace) {
    struct Case {
        std::vector<std::string> args;
        bool simulate;
        std::string state, trace;
        // -1 means that the editor starts. 0 for help and 2 for a bad command line end the
        // program, with text in output.
        int exit;
    };
    const std::vector<Case> cases{
        {{}, false, "", "", -1},
        {{"--simulate"}, true, "", "", -1},
        {{"--simulate=/tmp/dev.json"}, true, "/tmp/dev.json", "", -1},
        {{"--simulate", "--trace", "t.log"}, true, "", "t.log", -1},
        {{"--trace=t.log"}, false, "", "t.log", -1},
        {{"--trace"}, false, "", "", 2},
        {{"--bogus"}, false, "", "", 2},
        {{"--help"}, false, "", "", 0},
    };
    for (const Case& c : cases) {
        const auto r = ParseEditorOptions(c.args);
        // An empty argument list has no first entry to name the case by.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.exitCode, c.exit) << what;
        EXPECT_TRUE(r.options.presetFile.empty()) << what;
        // The remaining options are compared only where the editor would start; otherwise it is
        // enough that there is text to show.
        if (c.exit >= 0) {
            EXPECT_FALSE(r.output.empty()) << what;
            continue;
        }
        EXPECT_EQ(r.options.simulate, c.simulate) << what;
        EXPECT_EQ(r.options.stateFile, c.state) << what;
        EXPECT_EQ(r.options.traceFile, c.trace) << what;
    }
}

// The file may stand before or after the options, and an option's own value is not mistaken for
// it: in "--trace t.log group.set" the preset is group.set. A space inside the path is kept.
TEST(EditorOptions, APresetFileOnItsOwnIsOpenedAtStart) {
    const struct {
        std::vector<std::string> args;
        std::string preset;
        bool simulate;
        int exit;
    } cases[] = {
        {{"live.aex"}, "live.aex", false, -1},
        {{"live.aex", "--simulate"}, "live.aex", true, -1},
        {{"--simulate=/tmp/s.json", "/tmp/a b.aex"}, "/tmp/a b.aex", true, -1},
        {{"--trace", "t.log", "group.set"}, "group.set", false, -1},
        {{"one.aex", "two.aex"}, "", false, 2},
    };
    for (const auto& c : cases) {
        const auto r = ParseEditorOptions(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.back();
        // Two files end with code 2, so the empty preset in that row is never compared.
        if (c.exit >= 0) continue;
        EXPECT_EQ(r.options.presetFile, c.preset);
        EXPECT_EQ(r.options.simulate, c.simulate) << c.args.back();
    }
}

// One processor among several: by --device or, for scripts and desktop entries, KDSP_DEVICE.
TEST(EditorOptions, DeviceFromTheOptionOrTheEnvironment) {
    // The variable may be set where the tests are run, and the other tests share this process, so
    // it is cleared both before and after.
    unsetenv("KDSP_DEVICE");
    EXPECT_EQ(ParseEditorOptions({}).options.device, "");
    EXPECT_EQ(ParseEditorOptions({"--device", "/dev/hidraw3"}).options.device, "/dev/hidraw3");
    EXPECT_EQ(ParseEditorOptions({"--device"}).exitCode, 2);
    setenv("KDSP_DEVICE", "/dev/hidraw5", 1);
    EXPECT_EQ(ParseEditorOptions({}).options.device, "/dev/hidraw5");
    // KDSP_DEVICE still names hidraw5 here: the option wins over the environment.
    EXPECT_EQ(ParseEditorOptions({"--device=/dev/hidraw1"}).options.device, "/dev/hidraw1");
    unsetenv("KDSP_DEVICE");
}

// Runs events until done() holds, and gives up with false after ms milliseconds. A condition that
// already holds returns at once, without running an event. Each pass has a limit of 5 ms, so the
// condition and the clock are looked at often.
template <typename Pred>
bool WaitUntil(Pred done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// A socket name in a folder of this test alone.
class SingleInstanceTest : public ::testing::Test {
  protected:
    // The sockets and their signals work through the application's event loop, so the application
    // must exist before a test body makes one.
    void SetUp() override { test::App(); }
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    const QString name = dir.filePath("kdsp-edit.socket");
};

TEST_F(SingleInstanceTest, SecondStartActivatesTheFirstAndEnds) {
    SingleInstance first(name);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    // The first copy has to take its role before the second one asks, or nobody would be listening
    // under the name.
    ASSERT_FALSE(first.handOverToRunningCopy());
    EXPECT_TRUE(first.isPrimary());

    SingleInstance second(name);
    EXPECT_TRUE(second.handOverToRunningCopy());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(WaitUntil([&] { return activations == 1; }));
    EXPECT_TRUE(first.problem().empty());
    EXPECT_TRUE(second.problem().empty());
}

// A file opened from the desktop while the editor runs reaches the running copy whole,
// whatever its name holds; a line that is no message of ours opens nothing.
TEST_F(SingleInstanceTest, SecondStartHandsItsFileToTheFirst) {
    SingleInstance first(name);
    QStringList opened;
    int activations = 0;
    QObject::connect(&first, &SingleInstance::openRequested,
                     [&](const QString& file) { opened << file; });
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_FALSE(first.handOverToRunningCopy());

    // Holds what could split or change a message sent as a line of text: spaces, a line break,
    // something that looks like a field, and letters outside ASCII. The %41 would come out as A if
    // the receiver decoded a name that was sent without encoding its percent sign.
    const QString odd = dir.filePath("bar set\nfile=evil %41 äö.aex");
    SingleInstance second(name);
    EXPECT_TRUE(second.handOverToRunningCopy(odd));
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.front(), odd);
    // Handing over a file also activates the running copy, once.
    EXPECT_EQ(activations, 1);

    QLocalSocket raw;
    raw.connectToServer(name);
    ASSERT_TRUE(raw.waitForConnected(1000));
    // A relative path, an open without a path, and a path whose line never ends: none of them may
    // open a file.
    raw.write("open relative.aex\nopen\nopen /no/line/end");
    raw.write(QByteArray(20 * 1024, 'x'));  // no line end at all: the peer is cut off
    raw.waitForBytesWritten(1000);
    ASSERT_TRUE(WaitUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; }));
    // Still the one file that the second copy handed over.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(SingleInstanceTest, LeftoverSocketOfACrashedCopyIsTakenOver) {
    // A server that stops answering but leaves its socket file behind, as a killed copy does.
    {
        QLocalServer dead;
        dead.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(dead.listen(name));
        dead.close();  // removes the file: put a plain one back in its place
        // Opening for writing creates an empty file, so the name exists but nobody answers under
        // it.
        QFile stale(name);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance copy(name);
    EXPECT_FALSE(copy.handOverToRunningCopy());
    EXPECT_TRUE(copy.isPrimary());
}

TEST_F(SingleInstanceTest, WithoutASafePlaceEveryCopyRunsOnItsOwn) {
    // The braces matter: with QString() in their place this line would declare a function.
    SingleInstance first(QString{});
    EXPECT_FALSE(first.handOverToRunningCopy());
    SingleInstance second(QString{});
    EXPECT_FALSE(second.handOverToRunningCopy());
    // Neither copy hands over and neither becomes primary, so the two run side by side.
    EXPECT_FALSE(first.isPrimary() || second.isPrimary());
}

// Either end checks the other's owner before trusting it (here with a check that trusts
// nobody; the system's check is tested in instance_socket_test.cpp).
TEST_F(SingleInstanceTest, AStrangerIsNeitherToldNorObeyed) {
    // Replaces the owner check with one that refuses every peer.
    const auto nobody = [](qintptr) { return false; };
    QLocalServer planted;
    ASSERT_TRUE(planted.listen(name));
    SingleInstance copy(name, nullptr, nobody);
    EXPECT_FALSE(copy.handOverToRunningCopy());
    EXPECT_FALSE(copy.isPrimary()) << "the name stays with whoever holds it";
    EXPECT_NE(copy.problem().find(name.toStdString()), std::string::npos) << copy.problem();
    // The copy does connect to the planted server. What counts is that it writes nothing there.
    ASSERT_TRUE(WaitUntil([&] { return planted.hasPendingConnections(); }));
    QLocalSocket* told = planted.nextPendingConnection();
    // Either result will do. The wait only gives data time to arrive, until the copy hangs up or
    // 500 ms have passed, before the buffer is looked at.
    WaitUntil([&] { return told->state() != QLocalSocket::ConnectedState; }, 500);
    EXPECT_TRUE(told->readAll().isEmpty()) << "no activation was sent";
    // Frees the name, so that the next copy can become primary and play the other role.
    planted.close();

    SingleInstance first(name, nullptr, nobody);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_FALSE(first.handOverToRunningCopy());
    ASSERT_TRUE(first.isPrimary());
    QLocalSocket stranger;
    stranger.connectToServer(name);
    ASSERT_TRUE(stranger.waitForConnected(1000));
    // The message itself is a proper one, so only the owner check can keep the activation count at
    // zero.
    stranger.write(kActivateMessage);
    EXPECT_TRUE(WaitUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState; }))
        << "the running copy hangs up on a stranger";
    EXPECT_EQ(activations, 0);
}

TEST(SingleInstance, MinimisedWindowIsRestored) {
    test::App();
    QWidget window;
    window.showMinimized();
    BringToFront(window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

// Throws while an event is being delivered: a standard exception with a text for User, and a plain
// int, which carries no text, for the type after it.
class Thrower : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Range check error");
        if (e->type() == QEvent::User + 1) throw 42;
        return QObject::event(e);
    }
};

TEST(EditorApplication, ErrorInAHandlerIsShownAndTheProgramGoesOn) {
    test::App();  // the test program's application object is the editor's
    // Fatal and done first, so that the static_cast on the next line is known to fit.
    ASSERT_NE(dynamic_cast<EditorApplication*>(QCoreApplication::instance()), nullptr);
    auto* app = static_cast<EditorApplication*>(QCoreApplication::instance());
    test::ScriptedPrompter prompter;
    app->setErrorPrompter(&prompter);
    Thrower thrower;
    QEvent user(QEvent::User);
    QEvent other(static_cast<QEvent::Type>(QEvent::User + 1));
    // The exception does not come out of sendEvent: it ends as a false result and one message.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &user));
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &other));
    // The application object lives on after this test but the prompter does not, so the pointer
    // has to be taken back.
    app->setErrorPrompter(nullptr);
    // The thrown int has no text to show, so its message is empty.
    EXPECT_THAT(prompter.messages, ::testing::ElementsAre("Range check error", ""));
}

}  // namespace
}  // namespace kdsp
