// The application's INI file, section "Config": `Logo` (read at start-up) and "groupini"
// (the system panel's last group file). Values are Windows INI text; other lines of the file
// are kept when a key is written.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace kdsp {

inline constexpr std::string_view kConfigSection = "Config";
inline constexpr std::string_view kLogoKey = "Logo";
inline constexpr std::string_view kGroupIniKey = "groupini";
inline constexpr int kLogoShown = 1;

// Where the INI file lives: beside the executable (same base name, extension ".ini") when
// such a file exists there or that folder is writable; otherwise in the per-user
// configuration folder under the same file name. The folder of an installed program is
// never written to, even by a user who could (root): there only an existing file counts.
// executablePath is the program's full path.
QString ConfigFilePath(const QString& executablePath);
// The same decision with the folders given, for tests. installedFolders are the folders of
// installed programs; any folder inside one of them counts as well.
QString ConfigFilePath(const QString& executablePath, const QString& userConfigFolder,
                       const QStringList& installedFolders);
QString ConfigFilePath(const QString& executablePath, const QString& userConfigFolder);
// The folder the editor is installed into (compiled in), and on Linux the system's program
// trees /usr, /opt, /bin and /sbin.
QStringList InstalledProgramFolders();
// The per-user folder: QStandardPaths' application configuration folder, or
// ~/.config/kdsp-editor when Qt names none.
QString UserConfigFolder();

class AppConfig {
  public:
    explicit AppConfig(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // A missing file, section or key, or a value that is not a number, gives the default.
    int readInt(std::string_view key, int defaultValue) const;
    std::string readString(std::string_view key, std::string_view defaultValue = {}) const;
    // Creates the file (and its folder) when needed. False when it could not be written.
    bool writeString(std::string_view key, std::string_view value);

    int logo() const { return readInt(kLogoKey, 0); }
    std::string groupIni() const { return readString(kGroupIniKey); }
    bool setGroupIni(std::string_view file) { return writeString(kGroupIniKey, file); }

  private:
    QString path_;
};

}  // namespace kdsp
