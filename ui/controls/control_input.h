// Input codes and the hit-test rule shared by every skinned control.
#pragma once

#include <cstdint>

namespace kdsp {

// Virtual key codes the controls react to (the page maps the toolkit's keys onto them).
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;

// Characters with a meaning for a value field.
inline constexpr char kCharBackspace = 8;
inline constexpr char kCharEnter = 13;

// One notch of a standard mouse wheel; smaller deltas make no step.
inline constexpr int kWheelNotch = 120;

// Hit test, inclusive on all four edges.
constexpr bool Inside(int x, int y, int w, int h, int px, int py) {
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Limits a value to [lo, hi], first to the top, then to the bottom, so a misconfigured
// range (hi below lo) settles on lo instead of being undefined.
constexpr int ClampStep(std::int64_t value, int lo, int hi) {
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return static_cast<int>(value);
}

// Steps of a wheel movement: whole notches, truncated toward zero.
constexpr int WheelSteps(int delta) {
    return delta / kWheelNotch;
}

}  // namespace kdsp
