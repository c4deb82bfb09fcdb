// The message that closes a batch of the System panel: the done text, or which slots were
// left out and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/slot_batch.h"

namespace kdsp {

// The done text when every slot went through; otherwise the heading followed by one line
// per slot left out ("KARAOKE: file not readable").
std::string BatchMessage(const std::vector<SlotFailure>& failures, std::string_view doneText,
                         std::string_view heading);

std::string_view ProblemText(SlotProblem problem);

}  // namespace kdsp
