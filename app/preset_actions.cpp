/*
 * Moves presets between the live image, files and device slots, and keeps the preset state and the
 * edit history in step with each move. What would replace the live image at the user's request
 * first goes through ConfirmDiscard, which may save and may stop the operation. A slot read from
 * the menu works in two halves: LoadFromDevice notes the slot and sends the request, and
 * SlotReadFinished names the preset once the data is in. CompareWithDevice borrows the live image
 * for its own read, with comparing_ holding that second half back.
 */
#include "app/preset_actions.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <filesystem>
#include <utility>

#include "app/ab_compare.h"
#include "app/compare_view.h"
#include "app/edit_history.h"
#include "app/editor_context.h"
#include "app/file_dialogs.h"
#include "app/file_path.h"
#include "app/link_messages.h"
#include "app/preset_menu.h"
#include "app/preset_state.h"
#include "app/prompter.h"
#include "app/transmit_scheduler.h"
#include "core/field_labels.h"
#include "core/preset_file.h"
#include "core/value_lines.h"
#include "protocol/command_codes.h"

namespace kdsp {
namespace {

// The wait cursor for as long as a batch step runs, also when it leaves early.
class WaitCursor {
  public:
    WaitCursor() {
        // Override cursors need a QApplication; in a program with only a QCoreApplication the cast
        // gives null and active_ stays false.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), active_ = true;
    }
    ~WaitCursor() {
        // Override cursors form a stack, so only one that was pushed here may be popped.
        if (active_) QApplication::restoreOverrideCursor();
    }
    // A copy would pop the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    bool active_ = false;
};

}  // namespace

bool PresetActions::LoadPresetFile(const QString& file, bool askTransfer) {
    // Read into a copy: the live image changes only when the whole file was accepted.
    ParameterImage loaded = context_.image();
    const PresetReadResult result = ReadPresetFile(ToFsPath(file), loaded);
    if (result.status != PresetReadStatus::Loaded) {
        if (!result.message.empty()) context_.prompter().showMessage(result.message);
        return false;
    }
    EditHistory& history = context_.history();
    // Edits made before the load are closed off first, so that closeStepAs below covers the load
    // alone and names it after the file.
    history.closeStep();
    context_.image() = loaded;
    context_.presetState().setFile(file, loaded);
    history.closeStepAs("Load " + QFileInfo(file).fileName().toStdString());
    context_.reloadAllPages();
    // The answer and the outcome of the write do not affect the return value: the image has been
    // replaced either way.
    if (askTransfer && context_.prompter().askYesNo(kTransferCaption, kTransferQuestion))
        context_.device().writeSlot(kSlotCurrent);
    return true;
}

void PresetActions::LoadPresetFileAsk() {
    if (!ConfirmDiscard()) return;
    if (const auto file = context_.dialogs().openFile(kPresetOpenFilter))
        LoadPresetFile(*file, true);
}

void PresetActions::SavePresetFile() {
    const auto file = context_.dialogs().saveFile(kPresetSaveFilter, kPresetExtension);
    // A cancelled dialog or a failed write leaves the preset's name and reference alone, so the
    // changes still count as unsaved.
    if (file && WritePresetFile(*file, context_.image())) {
        context_.presetState().setFile(*file, context_.image());
        context_.history().changed();
    }
}

bool PresetActions::WritePresetFile(const QString& file, const ParameterImage& image) {
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    const PresetWriteResult result = kdsp::WritePresetFile(ToFsPath(file), image);
    if (!result.ok) context_.prompter().showMessage(result.error);
    return result.ok;
}

bool PresetActions::WriteFileToSlot(const QString& file, uint8_t slot) {
    // The write would be refused; loading the file first would leave the window holding a
    // preset that was never written anywhere.
    if (context_.device().transferRunning()) {
        context_.prompter().showMessage(msg::kTransferBusy);
        return false;
    }
    TransmitScheduler& scheduler = context_.scheduler();
    // The scheduler is restarted below only if it was running here, and that happens after a
    // failed load or write too.
    const bool wasRunning = scheduler.running();
    scheduler.stop();
    WaitCursor cursor;
    // A file that was not loaded must not be written: the slot would receive whatever the
    // live image holds, another preset under this file's name.
    const bool written = LoadPresetFile(file, false) && context_.device().writeLiveImage(slot);
    if (wasRunning) scheduler.start();
    return written;
}

void PresetActions::SaveToDevice(uint8_t slot) {
    // Only a write that succeeded makes the slot the preset's origin and the live image its
    // unmodified state.
    if (!context_.device().writeSlot(slot)) return;
    context_.presetState().setSlot(slot, context_.image());
    context_.history().changed();
}

void PresetActions::LoadFromDevice(uint8_t slot) {
    if (!ConfirmDiscard()) return;
    context_.history().closeStep();
    // Set before the request, so that an answer arriving during the call already finds the slot.
    menuRead_ = slot;
    context_.device().requestSlotRead(slot, kReadModeUser);
    if (!context_.device().transferRunning()) menuRead_.reset();  // refused at once
}

void PresetActions::SlotReadFinished(bool ok) {
    // The image holds the device's copy only for the moment of a comparison, so it must not become
    // the preset or a history step.
    if (comparing_) return;
    // The slot is taken out even when the read failed; otherwise the next read would be named
    // after it.
    const std::optional<uint8_t> slot = std::exchange(menuRead_, std::nullopt);
    if (!ok) return;
    const QString name = slot ? SlotName(*slot) : QStringLiteral("the device's settings");
    // A read the menu did not ask for keeps the old preset and its reference, so the title can
    // then show the image as modified.
    if (slot) context_.presetState().setSlot(*slot, context_.image());
    context_.history().closeStepAs("Load " + name.toStdString());
    context_.history().changed();
}

bool PresetActions::OpenPresetFile(const QString& file) {
    return ConfirmDiscard() && LoadPresetFile(file, true);
}

// Saves back to where the preset came from. setFile and setSlot each clear the other's origin, so
// at most one branch applies.
bool PresetActions::SaveChanges() {
    const PresetState& state = context_.presetState();
    if (state.file()) {
        if (!WritePresetFile(*state.file(), context_.image())) return false;
        context_.presetState().setFile(*state.file(), context_.image());
    } else if (state.slot()) {
        if (!context_.device().writeSlot(*state.slot())) return false;
        context_.presetState().setSlot(*state.slot(), context_.image());
    }
    context_.history().changed();
    return true;
}

bool PresetActions::ConfirmDiscard() {
    context_.history().closeStep();
    const PresetState& state = context_.presetState();
    // Before any preset is known modified() is false, so nothing is asked and the caller goes on.
    if (!state.modified(context_.image())) return true;
    // The name replaces %1: for "live.aex" the question reads "Save changes to live.aex?".
    const std::string question =
        QString::fromUtf8(kSaveChangesQuestion.data(), kSaveChangesQuestion.size())
            .arg(state.name())
            .toStdString();
    switch (context_.prompter().askYesNoCancel(kSaveChangesCaption, question)) {
        case Prompter::Answer::Yes:
            // Yes lets the caller go on only when the save succeeded; after a failed write the
            // changes are still only in the live image.
            return SaveChanges();
        case Prompter::Answer::No:
            return true;
        case Prompter::Answer::Cancel:
            break;
    }
    return false;
}

bool PresetActions::ConfirmQuit() {
    if (!ConfirmDiscard()) return false;
    context_.ab().keep();
    return true;
}

void PresetActions::CompareWithDevice() {
    if (!context_.connected()) {
        context_.prompter().showMessage(msg::kNoConnectingDevice);
        return;
    }
    EditHistory& history = context_.history();
    history.closeStep();
    // The read lands in the live image; the live image is put back before anything else
    // can see it, and the device's copy kept beside it.
    const ParameterImage mine = context_.image();
    // Must be set before the read starts, because SlotReadFinished checks it to ignore this read.
    comparing_ = true;
    const bool read = context_.device().readSlotAndWait(kSlotCurrent);
    comparing_ = false;
    // Copied and put back before the result is checked, so a read that failed halfway leaves
    // nothing behind in the live image.
    const ParameterImage device = context_.image();
    context_.image() = mine;
    context_.reloadAllPages();
    if (!read) return;  // the port has said why

    QStringList lines;
    std::vector<std::size_t> offsets;
    for (const catalog::Field* field : ChangedFields(mine, device)) {
        // The tag, checksum and copies a slot transfer stamps are no setting of the user's.
        if (field->page() == Page::None) continue;
        lines << QString::fromStdString(DiffLine(mine, device, *field));
        // Lists every byte of the field: one at offset 40 with size 2 adds 40 and 41.
        for (std::size_t b = 0; b < field->size; ++b) offsets.push_back(field->offset + b);
    }
    // Shown even when nothing differs, with an empty list.
    switch (context_.compareView().show(lines)) {
        case CompareChoice::SendMine:
            // Hands over the differing bytes only, not the whole image.
            context_.scheduler().raiseCarrying(offsets);
            break;
        case CompareChoice::TakeDevices:
            history.replace(device, "take the device's settings", false);
            break;
        case CompareChoice::Close:
            break;
    }
}

}  // namespace kdsp
