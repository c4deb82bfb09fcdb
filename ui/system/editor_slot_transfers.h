// The System panel's device side in the editor: slot reads through the device link, preset
// files written into slots through the preset actions.
#pragma once

#include <memory>

#include "ui/system/slot_transfers.h"

class QWidget;

namespace kdsp {

class EditorContext;
class TForm11;

class EditorSlotTransfers final : public SlotTransfers {
  public:
    explicit EditorSlotTransfers(EditorContext& context) : context_(context) {}
    bool connected() const override;
    bool readSlot(uint8_t slot) override;
    SlotWriteOutcome writeFileToSlot(const QString& file, uint8_t slot) override;

  private:
    EditorContext& context_;
};

// The editor's System panel over the shared state; maxVolumesEdited tells the main page.
// The panel keeps its device side alive with it.
std::unique_ptr<TForm11> MakeSystemPanel(EditorContext& context,
                                         std::function<void()> maxVolumesEdited,
                                         QWidget* parent = nullptr);

}  // namespace kdsp
