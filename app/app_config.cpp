#include "app/app_config.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>

#include "app/file_path.h"
#include "core/file_io.h"
#include "files/ini_file.h"

namespace kdsp {
namespace {

constexpr char kIniExtension[] = ".ini";
constexpr char kFallbackFolder[] = ".config/kdsp-editor";
#if defined(Q_OS_LINUX)
// Package-managed trees: a program there is installed, whoever runs it.
constexpr const char* kSystemProgramTrees[] = {"/usr", "/opt", "/bin", "/sbin"};
#endif

// A folder we may create files in: QFileInfo::isWritable looks at the permission bits only,
// so try it for real, with a new file that touches nothing already there.
bool FolderAcceptsFiles(const QString& folder) {
    return FolderAcceptsNewFiles(ToFsPath(folder));
}

// The folder with symbolic links resolved where it exists, so that /bin and /usr/bin, or a
// link to an installed program, are recognised for what they are.
QString ResolvedFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical);
}

bool IsInside(const QString& folder, const QString& tree) {
    if (tree.isEmpty()) return false;
    const QString root = ResolvedFolder(tree);
    if (folder == root) return true;
    return folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool IsInstalledFolder(const QString& folder, const QStringList& installedFolders) {
    const QString resolved = ResolvedFolder(folder);
    return std::any_of(installedFolders.begin(), installedFolders.end(),
                       [&](const QString& tree) { return IsInside(resolved, tree); });
}

}  // namespace

QStringList InstalledProgramFolders() {
    QStringList folders;
#if defined(KDSP_INSTALL_BINDIR)
    folders << QString::fromUtf8(KDSP_INSTALL_BINDIR);
#endif
#if defined(Q_OS_LINUX)
    for (const char* tree : kSystemProgramTrees) folders << QString::fromLatin1(tree);
#endif
    return folders;
}

QString UserConfigFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!folder.isEmpty()) return folder;
    return QDir::home().filePath(QString::fromLatin1(kFallbackFolder));
}

QString ConfigFilePath(const QString& executablePath, const QString& userConfigFolder,
                       const QStringList& installedFolders) {
    const QFileInfo exe(executablePath);
    const QString name = exe.completeBaseName() + QString::fromLatin1(kIniExtension);
    const QString beside = exe.absoluteDir().filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    // A portable or unpacked copy keeps its settings beside itself.
    if (!IsInstalledFolder(exe.absolutePath(), installedFolders) &&
        FolderAcceptsFiles(exe.absolutePath()))
        return beside;
    return QDir(userConfigFolder).filePath(name);
}

QString ConfigFilePath(const QString& executablePath, const QString& userConfigFolder) {
    return ConfigFilePath(executablePath, userConfigFolder, InstalledProgramFolders());
}

QString ConfigFilePath(const QString& executablePath) {
    return ConfigFilePath(executablePath, UserConfigFolder());
}

int AppConfig::readInt(std::string_view key, int defaultValue) const {
    IniFile ini;
    ini.Load(ToFsPath(path_));
    return ini.IntValue(kConfigSection, key, defaultValue);
}

std::string AppConfig::readString(std::string_view key, std::string_view defaultValue) const {
    IniFile ini;
    ini.Load(ToFsPath(path_));
    return ini.Value(kConfigSection, key, defaultValue);
}

bool AppConfig::writeString(std::string_view key, std::string_view value) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return WriteIniValue(ToFsPath(path_), kConfigSection, key, value).empty();
}

}  // namespace kdsp
