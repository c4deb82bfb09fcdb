/*
 * Remembers a preset's name, origin and a full copy of its image, and compares the live image with
 * that copy to tell whether it was modified. Editing a value back to what it was therefore clears
 * the mark.
 */
#include "app/preset_state.h"

#include <QFileInfo>

#include "app/preset_menu.h"

namespace kdsp {
void PresetState::setFile(const QString& path, const ParameterImage& image) {
    name_ = QFileInfo(path).fileName();
    file_ = path;
    slot_.reset();
    reference_ = image;
}

void PresetState::setSlot(uint8_t slot, const ParameterImage& image) {
    name_ = SlotName(slot);
    file_.reset();
    slot_ = slot;
    reference_ = image;
}

void PresetState::clear() {
    // The old reference may stay: with an empty name known() is false, and modified() no longer
    // looks at it.
    name_.clear();
    file_.reset();
    slot_.reset();
}

QString PresetState::caption(const ParameterImage& live) const {
    if (!known()) return {};
    return modified(live) ? name_ + QLatin1Char(' ') + QString::fromUtf8(kModifiedMark) : name_;
}

QString PresetState::windowTitle(const ParameterImage& live) const {
    const QString title = QString::fromUtf8(kEditorTitle);
    if (!known()) return title;
    return caption(live) + QStringLiteral(" \u2013 ") + title;
}

}  // namespace kdsp
