// Where the INI file lives, and what start-up and the system panel read and write in it.
#include "app/app_config.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kdsp {
namespace {

void Write(const QString& file, const QByteArray& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(ConfigFilePath, BesideTheProgramWhenPossibleElseInTheUserFolder) {
    QTemporaryDir dir;
    const QString user = QDir(dir.path()).filePath("user");
    const QString exe = QDir(dir.path()).filePath("kdsp-edit");
    EXPECT_EQ(ConfigFilePath(exe, user), QDir(dir.path()).filePath("kdsp-edit.ini"));

    // A renamed program reads its own file; a Windows-style name loses its extension.
    EXPECT_EQ(ConfigFilePath(QDir(dir.path()).filePath("mixer.exe"), user),
              QDir(dir.path()).filePath("mixer.ini"));

    // A folder that cannot take files (here: one that does not exist).
    const QString nowhere = QDir(dir.path()).filePath("missing/bin/kdsp-edit");
    EXPECT_EQ(ConfigFilePath(nowhere, user), QDir(user).filePath("kdsp-edit.ini"));
    EXPECT_FALSE(QDir(dir.path()).exists("missing"));
    EXPECT_TRUE(QDir(dir.path()).entryList({".kdsp*"}, QDir::Hidden | QDir::Files).isEmpty());
}

TEST(ConfigFilePath, InstalledProgramFolderOnlyReadsAnExistingFile) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString user = root.filePath("user");
    for (const char* folder : {"prefix/bin/tools", "prefix/bin2", "portable"})
        ASSERT_TRUE(root.mkpath(folder));
    ASSERT_TRUE(QFile::link(root.filePath("prefix/bin"), root.filePath("linked")));
    const QStringList installed{root.filePath("prefix/bin")};
    const QString inUserFolder = QDir(user).filePath("kdsp-edit.ini");

    struct Case {
        const char* folder;
        bool beside;
    };
    const Case cases[] = {
        {"prefix/bin", false},        // writable, but an installed program's folder
        {"prefix/bin/tools", false},  // inside it
        {"linked", false},            // reached through a link
        {"prefix/bin2", true},        // only a name alike
        {"portable", true},           // an unpacked copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString exe = root.filePath(QString::fromLatin1(c.folder) + "/kdsp-edit");
        const QString beside = root.filePath(QString::fromLatin1(c.folder) + "/kdsp-edit.ini");
        EXPECT_EQ(ConfigFilePath(exe, user, installed), c.beside ? beside : inUserFolder);
    }
    // Nothing was tried in the installed folder.
    EXPECT_TRUE(QDir(installed[0]).entryList(QDir::Hidden | QDir::Files).isEmpty());

    // A file that is there already is the one to use.
    Write(root.filePath("prefix/bin/kdsp-edit.ini"), "[Config]\nLogo=1\n");
    EXPECT_EQ(ConfigFilePath(root.filePath("prefix/bin/kdsp-edit"), user, installed),
              root.filePath("prefix/bin/kdsp-edit.ini"));
}

#if defined(Q_OS_LINUX)
TEST(ConfigFilePath, SystemProgramTreesAreNeverWrittenTo) {
    // Run as root these folders are writable; the settings still go to the user's folder.
    QTemporaryDir dir;
    const QString user = QDir(dir.path()).filePath("user");
    const QString name = "kdsp-config-location-check";
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/opt", "/bin", "/sbin"}) {
        const QString exe = QString::fromLatin1(folder) + "/" + name;
        if (QFile::exists(exe + ".ini")) continue;
        EXPECT_EQ(ConfigFilePath(exe, user), QDir(user).filePath(name + ".ini")) << folder;
    }
    EXPECT_TRUE(InstalledProgramFolders().contains("/usr"));
}
#endif

TEST(AppConfig, LogoFollowsTheWindowsIniRules) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("kdsp-edit.ini");
    struct Case {
        const char* text;
        int logo;
    };
    const Case cases[] = {
        {"[Config]\r\nLogo=1\r\n", 1},     {"[config]\nlogo = 1\n", 1}, {"[Config]\nLogo=2\n", 2},
        {"[Config]\ngroupini=x.set\n", 0}, {"[Other]\nLogo=1\n", 0},    {"[Config]\nLogo=yes\n", 0},
    };
    for (const Case& c : cases) {
        Write(file, c.text);
        EXPECT_EQ(AppConfig(file).logo(), c.logo) << c.text;
    }
    EXPECT_EQ(AppConfig(QDir(dir.path()).filePath("none.ini")).logo(), 0);
}

TEST(AppConfig, GroupIniIsWrittenWithoutLosingOtherLines) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("sub/kdsp-edit.ini");
    AppConfig config(file);
    EXPECT_EQ(config.groupIni(), "");
    ASSERT_TRUE(config.setGroupIni("C:\\p\\Upload.set"));  // backslashes are literal
    EXPECT_EQ(config.groupIni(), "C:\\p\\Upload.set");

    Write(file, "; mine\r\n[Config]\r\nLogo=1\r\ngroupini=old.set\r\n");
    ASSERT_TRUE(config.setGroupIni("new.set"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("; mine\r\n[Config]\r\nLogo=1\r\ngroupini=new.set\r\n"));
    EXPECT_EQ(config.logo(), 1);
}

}  // namespace
}  // namespace kdsp
