// Behaviour plugged into the value-carrying controls: formatters, store handlers and typed
// entry handlers. Pages adapt the pure rules of core/value_scales.h into these.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace kdsp {

// Text buffer of a value field: at most 9 visible characters and a terminator.
inline constexpr std::size_t kEditTextSize = 10;
inline constexpr int kEditMaxChars = static_cast<int>(kEditTextSize) - 1;
using EditText = std::array<char, kEditTextSize>;

class CImgEdit;

// value -> the text the value field shows.
using FormatCallback = std::function<std::string(int value)>;

// Stores the control's value in its bound field (fader, knob, band control...).
template <class Control>
using ChangeCallback = std::function<void(Control& control)>;

// Typed-entry handler of slot A: (field, user A, text). It may rewrite the text; what it
// leaves in the buffer is what the field shows.
using CommitCallback = std::function<void(CImgEdit& field, void* user, EditText& text)>;
// Typed-entry handler of slot B: (user B = the owning control, text).
using OwnerCommitCallback = std::function<void(void* owner, EditText& text)>;

}  // namespace kdsp
