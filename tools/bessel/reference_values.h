// Entries of the processor's own correction table that are known exactly. They meet the
// -3 dB property within 0.005 dB but are not always the nearest solution of it (up to 3
// units of e off at 1 kHz high-pass), so the generator keeps them as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kdsp {

inline constexpr std::array<std::size_t, 7> kReferenceRows = {0, 36, 72, 108, 144, 155, 156};

// [kind: 0 low-pass, 1 high-pass][slope][position in kReferenceRows]
inline constexpr uint16_t kReferenceCorrections[2][4][7] = {
    {
        {2731, 2697, 2567, 2113, 937, 443, 177},
        {4050, 3991, 3770, 3028, 1281, 598, 238},
        {5138, 5056, 4744, 3735, 1526, 707, 281},
        {9276, 9057, 8271, 6056, 2231, 1011, 399},
    },
    {
        {2736, 2714, 2631, 2307, 1181, 575, 229},
        {4059, 4029, 3911, 3446, 1784, 868, 344},
        {5156, 5118, 4971, 4395, 2296, 1116, 440},
        {9334, 9270, 9027, 8058, 4343, 2112, 817},
    },
};

}  // namespace kdsp
