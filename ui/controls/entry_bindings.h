// Plugs the typed-entry rules of the value scales into a fader's or a knob's value field
// (commit slot B, user B = the control). An accepted entry sets the control's value and
// runs its NotifyChange; the field shows the text the rule returns in either case.
//
// The field keeps a pointer to its control: bind once the control sits at its final
// address (a member of its page).
#pragma once

#include <functional>
#include <string_view>

#include "core/value_scales.h"
#include "ui/controls/control_callbacks.h"

namespace kdsp {

class CImgRoll;
class CImgKonb;

// (typed text, the control's current value) -> outcome.
using EntryRule = std::function<EntryResult(std::string_view text, int current)>;

void BindEntry(CImgRoll& fader, EntryRule rule);
void BindEntry(CImgKonb& knob, EntryRule rule);
// Whole numbers within [min, max].
void BindIntegerEntry(CImgRoll& fader, int min, int max);
void BindIntegerEntry(CImgKonb& knob, int min, int max);

// FormatInteger as a control formatter.
FormatCallback IntegerFormat();

}  // namespace kdsp
