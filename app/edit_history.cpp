/*
 * Finds edits by comparing the live image with baseline_: closing a step records the difference
 * and moves the baseline up. Undo, redo and replace() first close what is open, then write into
 * the image, bring the baseline level and hand the written offsets to the callback.
 */
#include "app/edit_history.h"

#include "core/field_labels.h"

namespace kdsp {

EditHistory::EditHistory(ParameterImage& image, QObject* parent)
    : QObject(parent), image_(image), baseline_(image) {
    burstTimer_.setSingleShot(true);
    burstTimer_.setInterval(kBurstPauseMs);
    connect(&burstTimer_, &QTimer::timeout, this, &EditHistory::closeStep);
}

void EditHistory::closeStep() {
    closeStepAs(ChangeLabel(baseline_, image_));
}

void EditHistory::closeStepAs(std::string label) {
    burstTimer_.stop();
    // Zero means no burst, so the next turn starts a new one even on the same control.
    burstControl_ = 0;
    if (image_ == baseline_) return;
    steps_.Record(std::move(label), baseline_, image_);
    baseline_ = image_;
    emit changed();
}

void EditHistory::burst(std::uintptr_t control) {
    if (burstControl_ != control) closeStep();
    burstControl_ = control;
    // start() restarts a running timer: turns at 0, 300 and 700 ms on one control make one step,
    // closed at 1200 ms.
    burstTimer_.start();
}

void EditHistory::resetBaseline() {
    burstTimer_.stop();
    burstControl_ = 0;
    baseline_ = image_;
}

void EditHistory::replace(const ParameterImage& image, std::string label, bool send) {
    closeStep();
    const ImageDifference diff = ImageDifference::Between(image_, image);
    std::vector<std::size_t> written = diff.ApplyNew(image_);
    // Closed before the callback runs, so a closeStep() made from there finds nothing of this
    // replacement left to record.
    closeStepAs(std::move(label));
    apply(written, send);
}

bool EditHistory::undo() {
    closeStep();
    if (!steps_.canUndo()) return false;
    const std::vector<std::size_t> written = steps_.Undo(image_);
    // Without this the next closeStep() would record the undo itself as a new edit.
    baseline_ = image_;
    apply(written, true);
    emit changed();
    return true;
}

bool EditHistory::redo() {
    closeStep();
    if (!steps_.canRedo()) return false;
    const std::vector<std::size_t> written = steps_.Redo(image_);
    baseline_ = image_;
    apply(written, true);
    emit changed();
    return true;
}

void EditHistory::apply(const std::vector<std::size_t>& written, bool send) {
    if (applied_ && !written.empty()) applied_(written, send);
}

QString EditHistory::undoText() const {
    // An edit not yet closed is named first, since undo() would close it and then take it back.
    const std::string label =
        image_ != baseline_ ? ChangeLabel(baseline_, image_) : steps_.undoLabel();
    return label.empty() ? QStringLiteral("Undo")
                         : QStringLiteral("Undo ") + QString::fromStdString(label);
}

QString EditHistory::redoText() const {
    const std::string& label = canRedo() ? steps_.redoLabel() : std::string();
    return label.empty() ? QStringLiteral("Redo")
                         : QStringLiteral("Redo ") + QString::fromStdString(label);
}

}  // namespace kdsp
