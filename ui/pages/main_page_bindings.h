// What each control of the main page edits, in the control arrays' order. Positions come
// from the layout table; this table adds the bound fields, ranges and scheduler items.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/editor_context.h"
#include "app/transmit_scheduler.h"
#include "core/main_page_fields.h"
#include "core/parameter_image.h"
#include "ui/layout/page_layout.h"

namespace kdsp::main_page {

inline constexpr std::size_t kFaderCount = 17;  // the mix faders, then Music, Mic, Effect
inline constexpr std::size_t kKnobCount = 8;    // the delay knobs, then FB-EX, Music Input
inline constexpr std::size_t kMuteCount = 6;
inline constexpr std::size_t kPageButtonCount = 8;
inline constexpr std::size_t kMaxVolumeFieldCount = 2;

inline constexpr int kFaderFieldChars = 2;
inline constexpr int kDelayFieldChars = 3;
inline constexpr int kMaxVolumeFieldChars = 2;

static_assert(kMixFields.size() == layout::main_page::kMixColumns.size());

// The master faders, after the mix faders. The Music and Mic masters stop at the maximum
// volume the user set; the scale they are drawn on is their field's range.
struct MasterBinding {
    std::size_t field;
    uint8_t MaxVolumes::*limit;  // null: the limit is the scale top
    ScanItem item;
};
inline constexpr std::array<MasterBinding, 3> kMasters{{
    {offset::MaxVolumeMusic, &MaxVolumes::MusicMaxVol, ScanItem::MasterMusicFader},
    {offset::MaxVolumeMic, &MaxVolumes::MicMaxVol, ScanItem::MasterMicFader},
    {offset::MaxVolumeEffect, nullptr, ScanItem::MasterEffectFader},
}};
static_assert(kMasters.size() == layout::main_page::kMasterFaders.size());

static_assert(kDelayOutputs.size() == layout::main_page::kDelayKnobs.size());

// The two selector knobs, after the delay knobs; the skin prints a label at each position.
struct SelectorBinding {
    std::size_t field;
    layout::Point origin;
    ScanItem item;
};
inline constexpr std::array<SelectorBinding, 2> kSelectors{{
    {offset::FbExLevel, layout::main_page::kFbExKnob, ScanItem::FbExKnob},
    {offset::MusicInput, layout::main_page::kMusicInputKnob, ScanItem::MusicInputKnob},
}};

// The two Max Volume fields: Music, then Mic.
struct MaxVolumeBinding {
    uint8_t MaxVolumes::*value;
    ScanItem item;
};
inline constexpr std::array<MaxVolumeBinding, kMaxVolumeFieldCount> kMaxVolumeFields{{
    {&MaxVolumes::MusicMaxVol, ScanItem::MusicMaxVolField},
    {&MaxVolumes::MicMaxVol, ScanItem::MicMaxVolField},
}};
static_assert(kMaxVolumeFields.size() == layout::main_page::kMaxVolumeFields.size());

}  // namespace kdsp::main_page
