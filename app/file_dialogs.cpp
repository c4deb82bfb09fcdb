/*
 * Shows Qt's file dialogs and translates between their conventions and those of the FileDialogs
 * seam. Filter pairs become Qt's filter list on the way in, and an empty name becomes an empty
 * optional on the way out. Saving builds a dialog object, since Qt's static save function takes no
 * default suffix.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace kdsp {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// For example "Text|*.txt;*.csv|All(*.*)|*.*" gives "Text (*.txt *.csv);;All(*.*)". A pair with a
// blank visible text is dropped, and a last text without a partner is kept as it stands.
QString ToQtFilter(std::string_view pairs) {
    const QStringList parts = Text(pairs).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString visible = parts[i].trimmed();
        const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (visible.isEmpty()) continue;
        // Qt filters by the patterns in the parentheses of the visible text.
        if (!visible.contains(QLatin1Char('(')) && !pattern.isEmpty())
            visible += QStringLiteral(" (") +
                       QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
        filters << visible;
    }
    return filters.join(QStringLiteral(";;"));
}

QString WithDefaultExtension(const QString& file, std::string_view extension) {
    // The suffix is what follows the last dot: with "aex", "room" becomes "room.aex", but
    // "room.v2" stays.
    if (file.isEmpty() || extension.empty() || !QFileInfo(file).suffix().isEmpty()) return file;
    return file + QLatin1Char('.') + Text(extension);
}

std::optional<QString> QtFileDialogs::openFile(std::string_view filter) {
    const QString file =
        QFileDialog::getOpenFileName(parent_, QString(), QString(), ToQtFilter(filter));
    if (file.isEmpty()) return std::nullopt;
    return file;
}

std::optional<QString> QtFileDialogs::saveFile(std::string_view filter,
                                               std::string_view defaultExtension) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(ToQtFilter(filter));
    dialog.setDefaultSuffix(Text(defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The dialog may already have added the suffix; this call then changes nothing, and otherwise
    // it fills the gap.
    return WithDefaultExtension(dialog.selectedFiles().constFirst(), defaultExtension);
}

std::optional<QString> QtFileDialogs::chooseFolder(std::string_view title) {
    const QString folder = QFileDialog::getExistingDirectory(parent_, Text(title));
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

}  // namespace kdsp
