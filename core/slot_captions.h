// The device's ten preset slots as the editor names them: the start-up preset, six numbered
// user presets, the two scene presets, and the factory preset that can only be read. The
// preset menu and the System panel's group list show these captions.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kdsp {

inline constexpr std::array<std::string_view, 10> kSlotCaptions{
    "Start Up", "1", "2", "3", "4", "5", "6", "KARAOKE", "DISCO", "Factory Preset",
};

// Slots 0 to 8 take a preset; slot 9 holds the factory preset.
inline constexpr std::size_t kUserSlotCount = 9;

}  // namespace kdsp
