#include "ui/controls/entry_bindings.h"

#include <cstring>

#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"

namespace kdsp {

namespace {

template <class Control>
void BindOwnerEntry(Control& control, EntryRule rule) {
    control.valueField.owner = &control;
    control.valueField.ownerCommit = [rule = std::move(rule)](void* owner, EditText& text) {
        auto& c = *static_cast<Control*>(owner);
        const EntryResult result =
            rule(std::string_view(text.data(), ::strnlen(text.data(), text.size())), c.value);
        c.valueField.SetText(result.text);
        if (!result.value) return;
        c.value = *result.value;
        c.NotifyChange();
    };
}

EntryRule IntegerRule(int min, int max) {
    return [min, max](std::string_view text, int current) {
        return IntegerEntry(text, current, min, max);
    };
}

}  // namespace

void BindEntry(CImgRoll& fader, EntryRule rule) {
    BindOwnerEntry(fader, std::move(rule));
}
void BindEntry(CImgKonb& knob, EntryRule rule) {
    BindOwnerEntry(knob, std::move(rule));
}

void BindIntegerEntry(CImgRoll& fader, int min, int max) {
    BindEntry(fader, IntegerRule(min, max));
}
void BindIntegerEntry(CImgKonb& knob, int min, int max) {
    BindEntry(knob, IntegerRule(min, max));
}

FormatCallback IntegerFormat() {
    return [](int value) { return FormatInteger(value); };
}

}  // namespace kdsp
