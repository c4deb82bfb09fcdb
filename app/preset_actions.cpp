#include "app/preset_actions.h"

#include <QApplication>
#include <QCursor>
#include <filesystem>

#include "app/editor_context.h"
#include "app/file_dialogs.h"
#include "app/transmit_scheduler.h"
#include "core/preset_file.h"
#include "device/link_messages.h"
#include "device/prompter.h"
#include "protocol/command_codes.h"

namespace kdsp {
namespace {

std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// The wait cursor for as long as a batch step runs, also when it leaves early.
class WaitCursor {
  public:
    WaitCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), active_ = true;
    }
    ~WaitCursor() {
        if (active_) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    bool active_ = false;
};

}  // namespace

bool PresetActions::LoadPresetFile(const QString& file, bool askTransfer) {
    // Read into a copy: the live image changes only when the whole file was accepted.
    ParameterImage loaded = context_.image();
    const PresetReadResult result = ReadPresetFile(ToPath(file), loaded);
    if (result.status != PresetReadStatus::Loaded) {
        if (!result.message.empty()) context_.prompter().showMessage(result.message);
        return false;
    }
    context_.image() = loaded;
    context_.reloadAllPages();
    if (askTransfer && context_.prompter().askYesNo(kTransferCaption, kTransferQuestion))
        context_.device().writeSlot(kSlotCurrent);
    return true;
}

void PresetActions::LoadPresetFileAsk() {
    if (const auto file = context_.dialogs().openFile(kPresetOpenFilter))
        LoadPresetFile(*file, true);
}

void PresetActions::SavePresetFile() {
    if (const auto file = context_.dialogs().saveFile(kPresetSaveFilter, kPresetExtension))
        WritePresetFile(*file, context_.image());
}

bool PresetActions::WritePresetFile(const QString& file, const ParameterImage& image) {
    const PresetWriteResult result = kdsp::WritePresetFile(ToPath(file), image);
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
    context_.device().writeSlot(slot);
}

void PresetActions::LoadFromDevice(uint8_t slot) {
    context_.device().requestSlotRead(slot, kReadModeUser);
}

}  // namespace kdsp
