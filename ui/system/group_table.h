// The rows of the System panel's group list: entry i belongs to device slot i.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/file_path.h"
#include "core/slot_captions.h"
#include "files/group_file.h"

namespace kdsp {

inline constexpr std::size_t kGroupSize = kGroupEntryCount;

struct GroupSlot {
    uint8_t slot;
    std::string_view caption;  // column "Group NO."
};

constexpr std::array<GroupSlot, kGroupSize> GroupSlots() {
    std::array<GroupSlot, kGroupSize> table{};
    for (std::size_t i = 0; i < kGroupSize; ++i)
        table[i] = {static_cast<uint8_t>(i), kSlotCaptions[i]};
    return table;
}
inline constexpr std::array<GroupSlot, kGroupSize> kGroupSlots = GroupSlots();
static_assert(kGroupSize == kUserSlotCount);

// Group entries hold UTF-8 text; this and app/file_path.h turn them into paths and texts.
inline QString Utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace kdsp
