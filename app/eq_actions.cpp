/*
 * Carries out the three EQ commands for one page and builds the submenus that start them. A page
 * without an equalizer or a cancelled dialog ends a command silently with false, while a failed
 * read, import or write is told through the prompter. Import gets a complete new image and hands
 * it to the undo history only after the user agrees. The two saving commands take the live image
 * as it is at that moment.
 */
#include "app/eq_actions.h"

#include <QMenu>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/edit_history.h"
#include "app/editor_context.h"
#include "app/file_dialogs.h"
#include "app/file_path.h"
#include "app/prompter.h"
#include "core/preset_file.h"
#include "eq/eq_export.h"
#include "eq/eq_import.h"
#include "eq/fit_report.h"

namespace kdsp {
namespace {

// Filter texts are a few kilobytes; a larger file is not one.
constexpr std::streamsize kTextLimit = 1024 * 1024;

// The buffer starts at the full limit and is cut to what was read: a 3000-byte file gives a
// 3000-byte string, and a file past the limit gives its first 1,048,576 bytes.
std::optional<std::string> ReadText(const QString& file) {
    std::ifstream in(ToFsPath(file), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(kTextLimit), '\0');
    in.read(text.data(), kTextLimit);
    // Reaching the end early sets eofbit and failbit, which is the normal case here; only badbit
    // counts as a failed read.
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string FileName(const QString& file) {
    return ToFsPath(file).filename().string();
}

}  // namespace

bool EqActions::ImportEq(Page page) {
    const eq::EqPage* eqPage = eq::EqPageOf(page);
    if (!eqPage) return false;
    const auto file = context_.dialogs().openFile(kEqOpenFilter);
    if (!file) return false;
    const std::optional<std::string> content = ReadText(*file);
    if (!content) {
        context_.prompter().showMessage(std::string(kCantReadPrefix) + file->toStdString());
        return false;
    }
    const eq::EqText text = eq::ParseEqText(*content);
    // The imported settings come back in result.image, so returning early on a refusal or a
    // declined report needs no undoing.
    const eq::ImportResult result = eq::ImportEq(context_.image(), *eqPage, text);
    if (result.refusal) {
        context_.prompter().showMessage(FileName(*file) + ": " + *result.refusal);
        return false;
    }
    const std::string report = eq::FitReportText(result.report, text, FileName(*file));
    if (!context_.prompter().askApply(kImportCaption, report)) return false;
    // The whole page in one replacement: one undo step, shown and sent like any edit.
    context_.history().replace(result.image,
                               std::string(kImportCaption) + " to " + result.report.pageTitle);
    return true;
}

bool EqActions::ExportEq(Page page) {
    const eq::EqPage* eqPage = eq::EqPageOf(page);
    if (!eqPage) return false;
    const auto file = context_.dialogs().saveFile(kEqSaveFilter, kEqExtension);
    if (!file) return false;
    const std::string text = eq::ExportEq(context_.image(), *eqPage);
    // This is a view into text, not a copy; text must stay alive and unchanged until ReplaceFile
    // returns.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const PresetWriteResult written = ReplaceFile(ToFsPath(*file), {bytes, text.size()});
    if (!written.ok) context_.prompter().showMessage(written.error);
    return written.ok;
}

bool EqActions::SaveChartPicture(Page page) {
    if (!eq::EqPageOf(page)) return false;
    // The writer is empty until setChartPictureWriter is called. Testing it before the dialog
    // spares the user choosing a name that cannot be used.
    if (!writer_) {
        context_.prompter().showMessage(kNoChartDrawing);
        return false;
    }
    const auto file = context_.dialogs().saveFile(kPictureSaveFilter, kPictureExtension);
    if (!file) return false;
    // A value here means failure: it holds the error text, and an empty optional makes the method
    // return true.
    const std::optional<std::string> error = writer_(*file, context_.image(), page);
    if (error) context_.prompter().showMessage(*error);
    return !error;
}

// One table of captions and member functions drives both loops, so a further command needs only a
// row. The handlers keep a reference to actions, which must therefore outlive the menu.
void AddEqItems(QMenu& menu, EqActions& actions) {
    menu.addSeparator();
    using Action = bool (EqActions::*)(Page);
    const std::pair<const char*, Action> items[] = {
        {kImportEq, &EqActions::ImportEq},
        {kExportEq, &EqActions::ExportEq},
        {kSaveChartPicture, &EqActions::SaveChartPicture},
    };
    for (const auto& [caption, action] : items) {
        QMenu* pages = menu.addMenu(QString::fromUtf8(caption));
        for (const eq::EqPage& page : eq::EqPages()) {
            QAction* item = pages->addAction(
                QString::fromUtf8(PageTitle(page.page).data(), PageTitle(page.page).size()));
            item->setData(static_cast<int>(page.page));
            // The submenu is the connection's context, so the handler goes away with it. The page
            // is captured by value because the loop variable ends before any click.
            QObject::connect(item, &QAction::triggered, pages,
                             [&actions, action, p = page.page] { (actions.*action)(p); });
        }
    }
}

}  // namespace kdsp
