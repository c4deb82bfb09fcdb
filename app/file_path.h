// File names between Qt's strings and the standard library's paths, without a detour through
// the local 8-bit encoding (names with any characters reach the same file).
#pragma once

#include <QDir>
#include <QString>
#include <filesystem>

namespace kdsp {

inline std::filesystem::path ToFsPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// A path as the user sees it, with the platform's separators.
inline QString PathText(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

}  // namespace kdsp
