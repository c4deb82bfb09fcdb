/*
 * Holds two whole images and swaps them with the live one through EditHistory::replace(), so that
 * a switch is one undoable step. Storing, switching and keeping write the filled sides to disk;
 * loadKept() brings them back without marking either as showing.
 */
#include "app/ab_compare.h"

#include <QDir>
#include <filesystem>

#include "app/edit_history.h"
#include "app/file_path.h"
#include "core/preset_file.h"

namespace kdsp {
namespace {

AbSide Other(AbSide side) {
    return side == AbSide::A ? AbSide::B : AbSide::A;
}

}  // namespace

AbCompare::AbCompare(ParameterImage& live, EditHistory& history, QString folder)
    : live_(live), history_(history), folder_(std::move(folder)) {}

void AbCompare::setFolder(QString folder) {
    folder_ = std::move(folder);
}

QString AbCompare::filePath(AbSide side) const {
    return QDir(folder_).filePath(side == AbSide::A ? QStringLiteral("compare-a.aex")
                                                    : QStringLiteral("compare-b.aex"));
}

void AbCompare::loadKept() {
    if (folder_.isEmpty()) return;
    for (AbSide side : {AbSide::A, AbSide::B}) {
        // Each pass starts from a fresh default image, and the side is assigned only on Loaded, so
        // a failed read leaves it as it was.
        ParameterImage image = DefaultImage();
        if (ReadPresetFile(ToFsPath(filePath(side)), image).status == PresetReadStatus::Loaded)
            slot(side) = image;
    }
}

void AbCompare::writeKept() const {
    if (folder_.isEmpty()) return;
    QDir().mkpath(folder_);
    // A side that cannot be kept is only lost for the next run; nothing to tell now.
    if (a_) WritePresetFile(ToFsPath(filePath(AbSide::A)), *a_);
    if (b_) WritePresetFile(ToFsPath(filePath(AbSide::B)), *b_);
}

void AbCompare::store(AbSide side) {
    history_.closeStep();
    slot(side) = live_;
    showing_ = side;
    writeKept();
}

bool AbCompare::toggle() {
    if (!a_ || !b_) return false;
    // With nothing showing, as after loadKept(), A counts as the side left: the switch goes to B,
    // and the live image is kept on neither side.
    const AbSide from = showing_.value_or(AbSide::A);
    const AbSide to = Other(from);
    history_.closeStep();
    if (showing_) slot(from) = live_;
    showing_ = to;
    history_.replace(*slot(to), to == AbSide::A ? "switch to A" : "switch to B");
    writeKept();
    return true;
}

void AbCompare::keep() {
    if (showing_) slot(*showing_) = live_;
    writeKept();
}

}  // namespace kdsp
