// Where the single-instance socket lives and whom it trusts. The folder must be one no other
// user can enter: otherwise anyone could put a listening socket under the editor's name and
// swallow every later start.
#include "app/instance_socket.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "app/single_instance.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<QByteArray> old_;
};

QByteArray Local(const QString& path) {
    return QFile::encodeName(path);
}

int ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(Local(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST(InstanceSocket, LivesInAFolderOfThisUserAlone) {
    struct Folders {
        QString runtime;  // stands for $XDG_RUNTIME_DIR
        QString temp;     // stands for $TMPDIR
        QString fallback;
    };
    struct Case {
        const char* name;
        std::function<std::optional<QByteArray>(const Folders&)> prepare;  // the XDG value
        bool inRuntime;  // else in the fallback folder; nullopt below means refused
        bool refused;
    };
    const Case cases[] = {
        {"private runtime folder", [](const Folders& f) { return Local(f.runtime); }, true, false},
        {"no runtime folder", [](const Folders&) { return std::nullopt; }, false, false},
        {"runtime folder others may enter",
         [](const Folders& f) {
             QFile::setPermissions(f.runtime, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther);
             return Local(f.runtime);
         },
         false, false},
        {"relative runtime folder", [](const Folders&) { return QByteArray("run/user"); }, false,
         false},
        {"missing runtime folder", [](const Folders& f) { return Local(f.runtime + "/gone"); },
         false, false},
        {"fallback made earlier by this user",
         [](const Folders& f) {
             ::mkdir(Local(f.fallback).constData(), 0700);
             return std::nullopt;
         },
         false, false},
        {"fallback others may enter",
         [](const Folders& f) {
             ::mkdir(Local(f.fallback).constData(), 0700);
             ::chmod(Local(f.fallback).constData(), 0777);
             return std::nullopt;
         },
         false, true},
        {"fallback is a link to a private folder",
         [](const Folders& f) {
             EXPECT_EQ(::symlink(Local(f.runtime).constData(), Local(f.fallback).constData()), 0);
             return std::nullopt;
         },
         false, true},
        {"fallback is a file",
         [](const Folders& f) {
             QFile file(f.fallback);
             file.open(QIODevice::WriteOnly);
             return std::nullopt;
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime, temp;  // both made for this user alone
        ASSERT_TRUE(runtime.isValid() && temp.isValid());
        const Folders folders{runtime.path(), temp.path(),
                              temp.path() + "/kdsp-editor-" + QString::number(::geteuid())};
        const std::optional<QByteArray> xdg = c.prepare(folders);
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", xdg);
        const ScopedVariable tempVariable("TMPDIR", Local(temp.path()));

        const instance_socket::SocketName socket = instance_socket::ForProgram("kdsp-edit");
        if (c.refused) {
            EXPECT_TRUE(socket.name.isEmpty()) << socket.name.toStdString();
            EXPECT_NE(socket.problem.find(Local(folders.fallback).toStdString()), std::string::npos)
                << socket.problem;
            continue;
        }
        EXPECT_TRUE(socket.problem.empty()) << socket.problem;
        const QString folder = c.inRuntime ? folders.runtime : folders.fallback;
        EXPECT_EQ(socket.name, folder + "/kdsp-edit.socket");
        EXPECT_EQ(ModeOf(folder), 0700);
    }
}

// A listening socket at `path` held by a process of another user (nobody), as someone
// else on the machine could plant it. Needs root to take on the other user.
class ForeignListener {
  public:
    static constexpr uid_t kNobody = 65534;

    explicit ForeignListener(const QString& path) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        const QByteArray name = Local(path);
        child_ = ::fork();
        if (child_ == 0) {
            // Only calls that are safe between fork and exit.
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.constData(),
                        std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool up =
                ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && fd >= 0 &&
                ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 4) == 0;
            const char byte = up ? '1' : '0';
            (void)!::write(ready[1], &byte, 1);
            if (up) ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = '0';
        listening_ = child_ > 0 && ::read(ready[0], &byte, 1) == 1 && byte == '1';
        ::close(ready[0]);
    }
    ~ForeignListener() {
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    bool listening() const { return listening_; }

  private:
    pid_t child_ = -1;
    bool listening_ = false;
};

// A folder the other user may create a socket in, as the shared temporary folder is.
void OpenToEveryone(const QTemporaryDir& dir) {
    ::chmod(Local(dir.path()).constData(), 01777);
}

TEST(InstanceSocket, AnotherUsersSocketIsNotTalkedTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    test::App();
    QTemporaryDir shared;
    OpenToEveryone(shared);
    const QString name = shared.filePath("kdsp-edit.socket");
    ForeignListener planted(name);
    ASSERT_TRUE(planted.listening());

    // Its other end is not this user's...
    QLocalSocket probe;
    probe.connectToServer(name);
    ASSERT_TRUE(probe.waitForConnected(1000));
    EXPECT_FALSE(instance_socket::PeerIsThisUser(probe.socketDescriptor()));
    probe.abort();

    // ...so a start neither hands over to it nor takes its name: it runs on its own.
    SingleInstance copy(name);
    EXPECT_FALSE(copy.handOverToRunningCopy());
    EXPECT_FALSE(copy.isPrimary());
    EXPECT_NE(copy.problem().find("another user"), std::string::npos) << copy.problem();
}

TEST(InstanceSocket, TrustsOnlyASocketWhoseOtherEndIsThisUser) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(instance_socket::PeerIsThisUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    // Nothing the system can name the owner of is trusted either.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(instance_socket::PeerIsThisUser(pipeEnds[0]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_FALSE(instance_socket::PeerIsThisUser(-1));
}

}  // namespace
}  // namespace kdsp
