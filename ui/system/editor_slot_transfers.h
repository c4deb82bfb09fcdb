// The System panel's device side in the editor: slot reads through the device link, preset
// files written into slots through the preset actions.
#pragma once

#include <memory>

#include "device/slot_batch.h"

class QWidget;

namespace kdsp {

class EditorContext;
class TForm11;

class EditorSlotTransfers final : public SlotBatchPort {
  public:
    explicit EditorSlotTransfers(EditorContext& context) : context_(context) {}
    bool connected() const override;
    // A failed read has already been shown to the user by the link.
    bool readSlot(uint8_t slot) override;
    bool saveSlot(uint8_t slot, const std::filesystem::path& file) override;
    // A file that cannot be read or is rejected is shown to the user and nothing is written.
    SlotWriteOutcome writeEntryToSlot(const std::string& entry, uint8_t slot) override;

  private:
    EditorContext& context_;
};

// The editor's System panel over the shared state; maxVolumesEdited tells the main page.
// The panel keeps its device side alive with it.
std::unique_ptr<TForm11> MakeSystemPanel(EditorContext& context,
                                         std::function<void()> maxVolumesEdited,
                                         QWidget* parent = nullptr);

}  // namespace kdsp
