// What a batch transfer of the System panel did with each slot, and the message that tells
// the user which slots were left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/system/group_table.h"

namespace kdsp {

enum class SlotProblem {
    DeviceLost,    // the processor went away before or during the slot
    FileRejected,  // the preset file could not be read or is not a preset
    WriteFailed,   // the device did not take the image
    ReadFailed,    // the slot's image did not arrive complete and valid
    SaveFailed,    // the preset file could not be written
};

struct SlotFailure {
    std::size_t entry;
    SlotProblem problem;
};

class BatchReport {
  public:
    void Fail(std::size_t entry, SlotProblem problem) { failures_.push_back({entry, problem}); }
    bool AllDone() const { return failures_.empty(); }
    const std::vector<SlotFailure>& Failures() const { return failures_; }
    // The done text when every slot went through; otherwise the heading followed by one
    // line per slot left out ("KARAOKE: file not readable").
    std::string Message(std::string_view doneText, std::string_view heading) const;

  private:
    std::vector<SlotFailure> failures_;
};

std::string_view ProblemText(SlotProblem problem);

}  // namespace kdsp
