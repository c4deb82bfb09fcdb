#include "ui/pages/effect_bindings.h"

#include <stdexcept>

#include "core/value_scales.h"

namespace kdsp::effect_page {

namespace {

using K = layout::FaderKind;
using I = ScanItem;
namespace fi = filter_index;

constexpr ColumnFaderSpec Integer(int chars, std::size_t field, FaderStore store,
                                  std::optional<catalog::ControlRange> ownRange = {}) {
    return {&FormatInteger, FaderEntry::Integer, chars, field, store, ownRange};
}

constexpr FaderRule Level(K kind, std::size_t field, ScanItem item) {
    return {kind, Integer(kLevelChars, field, FaderStore::Low7Bits), item, 0, nullptr};
}
constexpr FaderRule PairValue(const DelayPair& pair, ScanItem item) {
    return {pair.valueFader, Integer(kDelayChars, pair.value, FaderStore::Word), item, 0, &pair};
}
constexpr FaderRule PairOffset(const DelayPair& pair, ScanItem item) {
    return {pair.offsetFader,
            Integer(kDelayChars, pair.second, FaderStore::Word,
                    catalog::ControlRange{kOffsetMin, kOffsetMax}),
            item, 0, &pair};
}
constexpr FaderRule FilterFader(K kind, std::size_t filter) {
    return {kind, {}, I::Filter, filter, nullptr};
}

// The rules follow the layout table fader by fader.
template <std::size_t N>
constexpr bool SameKinds(const std::array<FaderRule, N>& rules, const layout::ModulePage& page) {
    if (page.faders.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (rules[i].kind != page.faders[i].kind) return false;
    return true;
}

constexpr std::array<FaderRule, kEchoFaderCount> kEchoTable{{
    Level(K::EchoLevel, offset::EchoLevel, I::EchoLevel),
    PairValue(kEchoDelayPair, I::EchoDelay),
    Level(K::EchoRepeat, offset::EchoRepeat, I::EchoRepeat),
    PairValue(kEchoPreDelayPair, I::EchoPreDelay),
    PairOffset(kEchoDelayPair, I::EchoDelayLR),
    PairOffset(kEchoPreDelayPair, I::EchoPreDelayLR),
    FilterFader(K::HpfFrequency, fi::EchoHpf),
    FilterFader(K::LpfFrequency, fi::EchoLpf),
}};
static_assert(SameKinds(kEchoTable, layout::kEchoEffectPage));

constexpr std::array<FaderRule, kReverbFaderCount> kReverbTable{{
    Level(K::ReverbLevel, offset::ReverbLevel, I::ReverbLevel),
    Level(K::ReverbTime, offset::ReverbTime, I::ReverbTime),
    {K::ReverbPreDelay, Integer(kDelayChars, offset::ReverbPreDelay, FaderStore::Word),
     I::ReverbPreDelay, 0, nullptr},
    FilterFader(K::HpfFrequency, fi::ReverbHpf),
    FilterFader(K::LpfFrequency, fi::ReverbLpf),
}};
static_assert(SameKinds(kReverbTable, layout::kReverbEffectPage));

}  // namespace

int SecondOfPair(const DelayPair& pair, int value, int offsetValue) {
    return ClampDifference(value, offsetValue - pair.bias, 0,
                           catalog::ControlRangeAt(pair.value).max);
}

int OffsetOfPair(const DelayPair& pair, int value, int second) {
    return value - second + pair.bias;
}

const std::array<FaderRule, kEchoFaderCount> kEchoFaders = kEchoTable;
const std::array<FaderRule, kReverbFaderCount> kReverbFaders = kReverbTable;

const PageRule kEchoPage{Page::EchoEffect, kEchoFaders};
const PageRule kReverbPage{Page::ReverbEffect, kReverbFaders};

std::size_t FaderIndexOf(const PageRule& page, layout::FaderKind kind) {
    for (std::size_t i = 0; i < page.faders.size(); ++i)
        if (page.faders[i].kind == kind) return i;
    throw std::invalid_argument("no such fader on the page");
}

}  // namespace kdsp::effect_page
