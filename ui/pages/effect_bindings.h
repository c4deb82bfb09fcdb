// What the faders of the two effect pages edit. Positions come from the layout table and
// ranges from the parameter catalog; these tables add, fader by fader, the text, typed entry,
// bound field, store rule and scheduler item, and, per page, its equalizer and its filters.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "app/editor_context.h"
#include "app/transmit_scheduler.h"
#include "core/parameter_commands.h"
#include "core/parameter_image.h"
#include "ui/layout/page_layout.h"
#include "ui/pages/module_pages.h"

namespace kdsp::effect_page {

inline constexpr std::size_t kBandCount = 3;
inline constexpr std::size_t kEchoFaderCount = 8;
inline constexpr std::size_t kReverbFaderCount = 5;

inline constexpr int kOffsetMin = kPairOffsetMin;
inline constexpr int kOffsetMax = kPairOffsetMax;

inline constexpr int kLevelChars = 2;
inline constexpr int kDelayChars = 3;  // also the L-R offsets: a sign and two digits

// A delay set as a value plus a left-right offset. The image keeps the value and, beside
// it, the second side's value (value - offset + bias, held within the value's range); the
// offset itself lives in its fader and is worked back out of the stored pair on every reload.
struct DelayPair {
    std::size_t value;   // image offset of the first side (uint16)
    std::size_t second;  // image offset of the second side (uint16)
    int bias;
    layout::FaderKind valueFader;
    layout::FaderKind offsetFader;
};

inline constexpr DelayPair kEchoDelayPair{offset::EchoDelay, offset::EchoDelayB, 0,
                                          layout::FaderKind::EchoDelay,
                                          layout::FaderKind::DelayOffset};
inline constexpr DelayPair kEchoPreDelayPair{offset::EchoPreDelay, offset::EchoPreDelayB,
                                             kPreDelayPairBias, layout::FaderKind::PreDelay,
                                             layout::FaderKind::PreDelayOffset};

// The second side's value for a first side and an offset.
int SecondOfPair(const DelayPair& pair, int value, int offsetValue);
// The offset a stored pair stands for (not limited to the offset fader's range).
int OffsetOfPair(const DelayPair& pair, int value, int second);

struct FaderRule {
    layout::FaderKind kind;
    // Range, text, entry and store rule; the field is an image offset. A filter fader takes
    // its filter group's rules instead, and an offset fader's field is the second side it
    // keeps (it is loaded from the whole pair).
    ColumnFaderSpec spec;
    ScanItem item;
    std::size_t index;      // scheduler index: the filter index of a filter fader, else 0
    const DelayPair* pair;  // the pair of an Echo Delay, PreDelay or L-R fader
};

// One effect page: its window, its equalizer and its faders in fader-array order (the
// layout table's order).
struct PageRule {
    Page form;  // also names the page's equalizer
    std::span<const FaderRule> faders;
};

extern const std::array<FaderRule, kEchoFaderCount> kEchoFaders;
extern const std::array<FaderRule, kReverbFaderCount> kReverbFaders;
extern const PageRule kEchoPage;
extern const PageRule kReverbPage;

// The fader-array position of the fader of a kind on a page.
std::size_t FaderIndexOf(const PageRule& page, layout::FaderKind kind);

}  // namespace kdsp::effect_page
