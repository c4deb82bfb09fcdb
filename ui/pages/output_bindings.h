// What the four output pages bind beyond the layout: per channel, the equalizer, compressor
// and filters of the page and their scheduler indices; and the Subwoofer page's Decay fader.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "app/editor_context.h"
#include "core/parameter_image.h"
#include "ui/layout/page_layout.h"
#include "ui/pages/module_pages.h"

namespace kdsp::output_page {

inline constexpr std::size_t kBandCount = 5;
inline constexpr std::size_t kMaxFaders = 7;  // compressor, HPF, LPF, Decay
inline constexpr std::size_t kMaxKnobs = 4;   // HPF type and slope, LPF type and slope

// One output channel: its page and the records its controls edit.
struct ChannelBinding {
    Page form;                       // also names the page's five bands (169)
    std::size_t compressor;          // compressor number (170)
    std::size_t hpf;                 // filter number (171)
    std::optional<std::size_t> lpf;  // Center and Subwoofer only
};

inline constexpr std::array<ChannelBinding, 4> kChannels{{
    {Page::MainOutput, compressor_index::MainComp, filter_index::MainHpf, std::nullopt},
    {Page::CenterOutput, compressor_index::CenterComp, filter_index::CenterHpf,
     filter_index::CenterLpf},
    {Page::SurroundOutput, compressor_index::SurroundComp, filter_index::SurroundHpf, std::nullopt},
    {Page::SubOutput, compressor_index::SubComp, filter_index::SubHpf, filter_index::SubLpf},
}};

const ChannelBinding& ChannelOf(Page form);

// The pages hold their faders and knobs in arrays of the longest page's size.
static_assert(layout::kSubwooferOutputPage.faders.size() == kMaxFaders);
static_assert(layout::kCenterOutputPage.knobs.size() == kMaxKnobs);

// The Subwoofer page's Decay fader: 0 (the skin prints OFF there) to 50, in bits 0 to 6 of
// SubDecay.
extern const ColumnFaderSpec kDecayFader;

}  // namespace kdsp::output_page
