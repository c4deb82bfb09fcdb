#include "app/app_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

#include "device/ini_file.h"

namespace kdsp {
namespace {

constexpr char kIniExtension[] = ".ini";
constexpr char kFallbackFolder[] = ".config/kdsp-editor";

std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// A folder we may create files in: QFileInfo::isWritable looks at the permission bits only,
// so try it for real.
bool FolderAcceptsFiles(const QString& folder) {
    const QString probe = QDir(folder).filePath(QStringLiteral(".kdsp-write-probe"));
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.close();
    file.remove();
    return true;
}

}  // namespace

QString UserConfigFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!folder.isEmpty()) return folder;
    return QDir::home().filePath(QString::fromLatin1(kFallbackFolder));
}

QString ConfigFilePath(const QString& executablePath, const QString& userConfigFolder) {
    const QFileInfo exe(executablePath);
    const QString name = exe.completeBaseName() + QString::fromLatin1(kIniExtension);
    const QString beside = exe.absoluteDir().filePath(name);
    if (QFileInfo::exists(beside) || FolderAcceptsFiles(exe.absolutePath())) return beside;
    return QDir(userConfigFolder).filePath(name);
}

QString ConfigFilePath(const QString& executablePath) {
    return ConfigFilePath(executablePath, UserConfigFolder());
}

int AppConfig::readInt(std::string_view key, int defaultValue) const {
    IniFile ini;
    ini.Load(ToPath(path_));
    return ini.IntValue(kConfigSection, key, defaultValue);
}

std::string AppConfig::readString(std::string_view key, std::string_view defaultValue) const {
    IniFile ini;
    ini.Load(ToPath(path_));
    return ini.Value(kConfigSection, key, defaultValue);
}

bool AppConfig::writeString(std::string_view key, std::string_view value) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return WriteIniValue(ToPath(path_), kConfigSection, key, value).empty();
}

}  // namespace kdsp
