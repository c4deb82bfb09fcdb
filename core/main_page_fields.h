// The fields the main page's control arrays edit, in array order. The page binds its controls
// by these lists and the transmit scheduler finds each control's command index through them.
#pragma once

#include <array>
#include <cstddef>

#include "core/parameter_image.h"

namespace kdsp::main_page {

inline constexpr std::size_t kMixFaderCount = 14;
inline constexpr std::size_t kDelayKnobCount = 6;

// The mix byte of each mix column (and of its source button), Main Music first; the Sub
// group's Echo and Rev bytes have no column.
inline constexpr std::array<std::size_t, kMixFaderCount> kMixFields{
    offset::MixMainMusic,   offset::MixMainMic,      offset::MixMainEcho,
    offset::MixMainRev,     offset::MixCenterMusic,  offset::MixCenterMic,
    offset::MixCenterEcho,  offset::MixCenterRev,    offset::MixSurroundMusic,
    offset::MixSurroundMic, offset::MixSurroundEcho, offset::MixSurroundRev,
    offset::MixSubMusic,    offset::MixSubMic,
};

// The delay of each delay knob: Main L, Main R, Cen, Surround L, Surround R, Sub.
inline constexpr std::array<DelayOutput, kDelayKnobCount> kDelayOutputs{
    DelayOutput::MainL,     DelayOutput::MainR,     DelayOutput::Center,
    DelayOutput::SurroundL, DelayOutput::SurroundR, DelayOutput::Sub,
};

}  // namespace kdsp::main_page
