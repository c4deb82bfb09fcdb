// Entries of the processor's own correction table that are known exactly. Wherever the
// chart uses them they meet the -3 dB property within 0.005 dB (the low-pass row 156, at the
// off position, misses by up to 0.014 dB), yet 22 of these 56 are not its nearest solution.
// Truncating F to four decimals (the largest e still below -3 dB) gives 44 of them and the
// nearest e 34; the others lie up to 3 units above the crossing, mostly at 1 kHz, where one
// unit of e moves the response by less than 0.0005 dB. None of these reproduces them either:
// evaluating at the unrounded scale frequency, F or w' kept in double instead of float,
// single precision throughout, coefficients quantized to fixed point (14 to 31 fraction
// bits), or an iterative search stopped at a dB tolerance. The processor's table was made in
// some other way, so the generator keeps these entries as they are and gives every other
// entry the nearest e.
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
