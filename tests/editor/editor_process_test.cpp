// The kdsp-edit program as a process: one line and a failure code without a display, and a
// second start that hands over to the running copy and ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "core/version.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> set,
                                std::initializer_list<const char*> unset = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
        ASSERT_TRUE(editor.waitForFinished(10000));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 1);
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

// The program's own lines of its error output; Qt may add lines of its own.
QByteArrayList OwnLines(const QByteArray& err) {
    QByteArrayList ours;
    for (const QByteArray& line : err.split('\n'))
        if (line.startsWith("kdsp-edit:")) ours.push_back(line);
    return ours;
}

// A copy of the editor under a name of its own: its instance socket and INI file are its own
// too, so a running editor of the same user is not disturbed. The runtime folder is one of
// the test's; the shared temporary folder is one of the test's that everyone may write to.
class EditorCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        test::App();
        ASSERT_TRUE(QFile::copy(QStringLiteral(KDSP_EDIT_PATH), program));
        ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::Permissions(0x7777)));
    }
    void TearDown() override {
        for (QProcess* p : running) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }
    QProcessEnvironment Env(bool withRuntimeFolder = true) const {
        QProcessEnvironment env = Environment({{"QT_QPA_PLATFORM", "offscreen"}});
        env.insert("TMPDIR", shared.path());
        if (withRuntimeFolder)
            env.insert("XDG_RUNTIME_DIR", runtime.path());
        else
            env.remove("XDG_RUNTIME_DIR");
        return env;
    }
    QProcess& Start(const QProcessEnvironment& env) {
        running.push_back(new QProcess);
        QProcess& p = *running.back();
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("--simulate")});
        return p;
    }
    // Up once its socket answers.
    bool Listening(QProcess& editor) const {
        for (int i = 0; i < 100; ++i) {
            QLocalSocket probe;
            probe.connectToServer(socket);
            if (probe.waitForConnected(100)) return true;
            if (editor.waitForFinished(50)) return false;
        }
        return false;
    }

    QTemporaryDir dir, runtime, shared;
    const QString name = "kdsp-edit-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString program = dir.filePath(name);
    const QString socket = runtime.filePath(name + ".socket");
    std::vector<QProcess*> running;
};

TEST_F(EditorCopy, SecondStartHandsOverAndSaysSo) {
    QProcess& first = Start(Env());
    ASSERT_TRUE(Listening(first));

    QProcess& second = Start(Env());
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(OwnLines(second.readAllStandardError()),
              QByteArrayList{"kdsp-edit: already running; brought the running copy to the front"});
    EXPECT_EQ(first.state(), QProcess::Running);
}

// Another user gets there first: a socket under the name the editor once used in the shared
// temporary folder, or the folder the editor falls back to without a runtime folder. The
// editor tells neither anything and starts as usual.
TEST_F(EditorCopy, WhatOthersPlantInTheSharedFolderIsLeftAlone) {
    const QString uid = QString::number(::geteuid());
    QLocalServer planted;
    ASSERT_TRUE(planted.listen(shared.filePath(name + "-" + uid)));
    QProcess& editor = Start(Env());
    ASSERT_TRUE(Listening(editor));
    EXPECT_FALSE(planted.hasPendingConnections());

    const QString fallback = shared.filePath("kdsp-editor-" + uid);
    ASSERT_TRUE(QDir().mkdir(fallback));
    ASSERT_TRUE(QFile::setPermissions(fallback, QFile::Permissions(0x7777)));
    QProcess& other = Start(Env(false));
    ASSERT_TRUE(other.waitForStarted());
    other.setReadChannel(QProcess::StandardError);
    // Running, with one warning line.
    ASSERT_TRUE(other.waitForReadyRead(10000));
    EXPECT_FALSE(other.waitForFinished(300));
    const QByteArrayList ours = OwnLines(other.readAllStandardError());
    ASSERT_EQ(ours.size(), 1) << ours.join('\n').data();
    EXPECT_TRUE(ours[0].startsWith("kdsp-edit: warning: " + fallback.toLocal8Bit()))
        << ours[0].data();
    EXPECT_TRUE(QDir(fallback).isEmpty());
}

}  // namespace
}  // namespace kdsp
