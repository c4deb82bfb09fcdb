#include "ui/system/editor_slot_transfers.h"

#include "app/editor_context.h"
#include "app/preset_actions.h"
#include "app/prompter.h"
#include "core/preset_file.h"
#include "ui/system/group_table.h"
#include "ui/system/system_panel.h"

namespace kdsp {

bool EditorSlotTransfers::connected() const {
    return context_.connected();
}

bool EditorSlotTransfers::readSlot(uint8_t slot) {
    return context_.device().readSlotAndWait(slot);
}

bool EditorSlotTransfers::saveSlot(uint8_t, const std::filesystem::path& file) {
    // A link planted at one of the fixed names is replaced, never written through.
    return WritePresetFile(file, context_.image(), SymbolicLinks::Replace).ok;
}

SlotWriteOutcome EditorSlotTransfers::writeEntryToSlot(const std::string& entry, uint8_t slot) {
    const QString file = Utf8Text(entry);
    // Tried on a scratch image first, so that a refused file is told apart from a device
    // that did not take the image; the preset actions then load it for real.
    ParameterImage scratch = context_.image();
    const PresetReadResult check = ReadPresetFile(ToFsPath(file), scratch);
    if (check.status != PresetReadStatus::Loaded) {
        if (!check.message.empty()) context_.prompter().showMessage(check.message);
        return SlotWriteOutcome::FileRejected;
    }
    if (context_.presets().WriteFileToSlot(file, slot)) return SlotWriteOutcome::Written;
    return context_.connected() ? SlotWriteOutcome::WriteFailed : SlotWriteOutcome::DeviceLost;
}

namespace {
// The panel with its device side, destroyed together.
class EditorSystemPanel final : public TForm11 {
  public:
    EditorSystemPanel(std::unique_ptr<EditorSlotTransfers> transfers, EditorContext& context,
                      std::function<void()> maxVolumesEdited, QWidget* parent)
        : TForm11(SystemPanelEnv{context.maxVolumes(), context.prompter(), context.dialogs(),
                                 *transfers, context.config(), std::move(maxVolumesEdited)},
                  parent),
          transfers_(std::move(transfers)) {
        // The device reports its maximum volumes when it is greeted, which may be while the
        // panel is open: its fields must not go on offering the values the device replaced.
        connect(&context.device(), &DevicePort::maxVolumesChanged, this,
                [this] { ShowMaxVolumes(); });
    }

  private:
    std::unique_ptr<EditorSlotTransfers> transfers_;
};
}  // namespace

std::unique_ptr<TForm11> MakeSystemPanel(EditorContext& context,
                                         std::function<void()> maxVolumesEdited, QWidget* parent) {
    return std::make_unique<EditorSystemPanel>(std::make_unique<EditorSlotTransfers>(context),
                                               context, std::move(maxVolumesEdited), parent);
}

}  // namespace kdsp
