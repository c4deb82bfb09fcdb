/*
 * Finds a page's channel binding by searching kChannels, and defines the fader for the Decay
 * field, whose edits leave bit 7 of the byte alone.
 */
#include "ui/pages/output_bindings.h"

#include <stdexcept>

#include "core/value_scales.h"

namespace kdsp::output_page {

namespace {
// Enough for the top value, 50.
constexpr int kDecayChars = 2;
}  // namespace

const ColumnFaderSpec kDecayFader{FormatInteger, FaderEntry::Integer, kDecayChars, offset::SubDecay,
                                  FaderStore::Low7Bits};

const ChannelBinding& ChannelOf(Page form) {
    for (const ChannelBinding& channel : kChannels)
        if (channel.form == form) return channel;
    throw std::invalid_argument("not an output page");
}

}  // namespace kdsp::output_page
