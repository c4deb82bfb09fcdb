// The kdsp-edit program as a process: one line and a failure code without a display, and a
// second start that hands over to the running copy and ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "app/single_instance.h"
#include "core/version.h"

namespace kdsp {
namespace {

// Runs the editor binary at KDSP_EDIT_PATH as child processes and judges it from outside, by exit
// code, output and whether it is still running. Environment() derives a child's variables from
// those of the test process, so a child sees the machine's settings except where a case removes or
// overrides them. The first two tests let each child run to its end; the last keeps one copy alive
// while a second starts, so it must wait until the first is reachable and stop it afterwards.
QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> set,
                                std::initializer_list<const char*> unset = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removal comes before insertion, so a name given in both lists ends up set.
    for (const char* name : unset) env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : set)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return env;
}

TEST(EditorProcess, WithoutADisplayItSaysSoInOneLine) {
    struct Case {
        const char* name;
        QProcessEnvironment env;
        const char* expected;
    };
    const Case cases[] = {
        {"no display at all", Environment({}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}),
         "kdsp-edit: no display found"},
        {"a display nobody serves",
         Environment({{"DISPLAY", ":87"}, {"QT_QPA_PLATFORM", "xcb"}}, {"WAYLAND_DISPLAY"}),
         "kdsp-edit: cannot open the display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess editor;
        editor.setProcessEnvironment(c.env);
        editor.start(QStringLiteral(KDSP_EDIT_PATH), {});
        // A timeout and a program that fails to start both return false here, which ends the test
        // before exit values that mean nothing are read.
        ASSERT_TRUE(editor.waitForFinished(10000));
        // The exit code is meaningful only after a normal exit, so a crash is ruled out first.
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 1);
        // Trimming drops the closing newline; one that is still found means a second line was
        // printed.
        const QByteArray err = editor.readAllStandardError().trimmed();
        EXPECT_TRUE(err.startsWith(c.expected)) << err.toStdString();
        EXPECT_FALSE(err.contains('\n')) << err.toStdString();
    }
}

TEST(EditorProcess, VersionAndHelpNeedNoDisplay) {
    const QProcessEnvironment noDisplay =
        Environment({}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    struct Case {
        const char* arg;
        QByteArray expected;
    };
    const Case cases[] = {
        {"--version", QByteArray("kdsp-edit ") + kVersion},
        {"--help", "Usage: kdsp-edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        QProcess editor;
        editor.setProcessEnvironment(noDisplay);
        editor.start(QStringLiteral(KDSP_EDIT_PATH), {QString::fromLatin1(c.arg)});
        ASSERT_TRUE(editor.waitForFinished(10000));
        EXPECT_EQ(editor.exitCode(), 0);
        EXPECT_TRUE(editor.readAllStandardOutput().contains(c.expected));
    }
}

TEST(EditorProcess, SecondStartHandsOverAndEnds) {
    // A copy under a name of its own: its instance name and INI file are its own too, so a
    // running editor of the same user is not disturbed.
    QTemporaryDir dir;
    // Id128 gives the UUID as bare hex digits, without braces or dashes, so the 12 that are kept
    // fit in a file name.
    const QString name = "kdsp-edit-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString program = QDir(dir.path()).filePath(name);
    // QFile::copy carries the permissions over too, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KDSP_EDIT_PATH), program));
    const QProcessEnvironment env = Environment({{"QT_QPA_PLATFORM", "offscreen"}});

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {QStringLiteral("--simulate")});
    ASSERT_TRUE(first.waitForStarted());
    // Up once its name answers.
    bool listening = false;
    // A connect to a name that does not exist yet fails quickly, so the 50 ms wait on the child
    // paces the loop. A round takes at most about 150 ms, which limits the whole wait to roughly
    // 15 s.
    for (int i = 0; i < 100 && !listening; ++i) {
        QLocalSocket probe;
        probe.connectToServer(SingleInstanceName(name));
        listening = probe.waitForConnected(100);
        if (!listening) first.waitForFinished(50);
    }
    ASSERT_TRUE(listening);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {QStringLiteral("--simulate")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    // terminate() is a request that a process may ignore, so kill() follows after 5 s. The
    // temporary folder was declared before both processes and is therefore removed after they are
    // gone.
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace kdsp
