// Skin picture numbers the page frame draws itself.
#pragma once

namespace kdsp::frame_pictures {

inline constexpr int kReturnButton = 193;  // both states
inline constexpr int kEqPassReleased = 180;
inline constexpr int kEqPassPressed = 181;
inline constexpr int kLogo = 105;
inline constexpr int kLinkConnected = 206;
inline constexpr int kLinkDisconnected = 207;

}  // namespace kdsp::frame_pictures
