/*
 * Converts between Qt strings and filesystem paths through UTF-16, so names do not depend on the
 * locale's encoding.
 */
#include "ui/system/group_table.h"

#include <QDir>

namespace kdsp {

std::filesystem::path ToFsPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

QString PathText(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

}  // namespace kdsp
