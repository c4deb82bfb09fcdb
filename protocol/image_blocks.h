#pragma once
// How a 700-byte image travels in slot transfers: blocks 0..28 of 24 bytes and block 29 with
// the last 4 bytes (which hold the checksum), in both directions.

#include <cstddef>

#include "core/parameter_image.h"

namespace kdsp {

inline constexpr std::size_t kBlockSize = 24;
inline constexpr std::size_t kBlockCount = 30;
static_assert((kBlockCount - 1) * kBlockSize < kImageSize &&
              kBlockCount * kBlockSize >= kImageSize);

constexpr std::size_t BlockOffset(std::size_t block) {
    return block * kBlockSize;
}
constexpr std::size_t BlockLength(std::size_t block) {
    return block + 1 < kBlockCount ? kBlockSize : kImageSize - BlockOffset(block);
}

}  // namespace kdsp
