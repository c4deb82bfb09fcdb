/*
 * Builds the closing message of a slot batch from its list of failures, taking each reason from
 * the panel's texts.
 */
#include "ui/system/batch_report.h"

#include "ui/system/group_table.h"
#include "ui/system/system_panel_texts.h"

namespace kdsp {

std::string_view ProblemText(SlotProblem problem) {
    switch (problem) {
        case SlotProblem::DeviceLost:
            return system_text::kReasonDeviceLost;
        case SlotProblem::FileRejected:
            return system_text::kReasonFileRejected;
        case SlotProblem::WriteFailed:
            return system_text::kReasonWriteFailed;
        case SlotProblem::ReadFailed:
            return system_text::kReasonReadFailed;
        case SlotProblem::SaveFailed:
            return system_text::kReasonSaveFailed;
    }
    // Reached only by a value outside the enumerators; its line would then end after the colon.
    return {};
}

std::string BatchMessage(const std::vector<SlotFailure>& failures, std::string_view doneText,
                         std::string_view heading) {
    if (failures.empty()) return std::string(doneText);
    std::string text(heading);
    for (const SlotFailure& f : failures) {
        // The break goes before each line, so the message has no trailing newline.
        text += '\n';
        // The entry is the row index; at() throws if it lies outside the table.
        text += kGroupSlots.at(f.entry).caption;
        text += ": ";
        text += ProblemText(f.problem);
    }
    return text;
}

}  // namespace kdsp
