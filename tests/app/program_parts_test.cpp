// The program's own parts: the command line, the single-instance guard, the error box for
// an error that escapes an event handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QUuid>
#include <QWidget>

#include "app/editor_application.h"
#include "app/editor_options.h"
#include "app/single_instance.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

TEST(EditorOptions, SimulateAndTrace) {
    struct Case {
        std::vector<std::string> args;
        bool simulate;
        std::string state, trace;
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
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.exitCode, c.exit) << what;
        if (c.exit >= 0) {
            EXPECT_FALSE(r.output.empty()) << what;
            continue;
        }
        EXPECT_EQ(r.options.simulate, c.simulate) << what;
        EXPECT_EQ(r.options.stateFile, c.state) << what;
        EXPECT_EQ(r.options.traceFile, c.trace) << what;
    }
}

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

QString UniqueName() {
    return "kdsp-test-" + QUuid::createUuid().toString(QUuid::Id128);
}

TEST(SingleInstance, SecondStartActivatesTheFirstAndEnds) {
    test::App();
    const QString name = UniqueName();
    SingleInstance first(name);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_FALSE(first.handOverToRunningCopy());
    EXPECT_TRUE(first.isPrimary());

    SingleInstance second(name);
    EXPECT_TRUE(second.handOverToRunningCopy());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(WaitUntil([&] { return activations == 1; }));
}

TEST(SingleInstance, NameBelongsToTheUser) {
    EXPECT_NE(SingleInstanceName("kdsp-edit"), "kdsp-edit");
    EXPECT_TRUE(SingleInstanceName("kdsp-edit").startsWith("kdsp-edit-"));
}

TEST(SingleInstance, LeftoverSocketOfACrashedCopyIsTakenOver) {
    test::App();
    const QString name = UniqueName();
    // A server that stops answering but leaves its socket file behind, as a killed copy does.
    {
        QLocalServer dead;
        dead.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(dead.listen(name));
        const QString socketFile = dead.fullServerName();
        dead.close();  // removes the file: put a plain one back in its place
        QFile stale(socketFile);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance copy(name);
    EXPECT_FALSE(copy.handOverToRunningCopy());
    EXPECT_TRUE(copy.isPrimary());
}

TEST(SingleInstance, MinimisedWindowIsRestored) {
    test::App();
    QWidget window;
    window.showMinimized();
    BringToFront(window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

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
    ASSERT_NE(dynamic_cast<EditorApplication*>(QCoreApplication::instance()), nullptr);
    auto* app = static_cast<EditorApplication*>(QCoreApplication::instance());
    test::ScriptedPrompter prompter;
    app->setErrorPrompter(&prompter);
    Thrower thrower;
    QEvent user(QEvent::User);
    QEvent other(static_cast<QEvent::Type>(QEvent::User + 1));
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &user));
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &other));
    app->setErrorPrompter(nullptr);
    EXPECT_THAT(prompter.messages, ::testing::ElementsAre("Range check error", ""));
}

}  // namespace
}  // namespace kdsp
