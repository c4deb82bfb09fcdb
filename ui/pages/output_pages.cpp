/*
 * Builds an output page from two tables: the layout gives its faders and knobs with their places,
 * the channel binding gives the records they edit. The constructor passes the member arrays to the
 * building blocks of ModulePageFrame. A control's slot is found by its kind, and the same index
 * serves for the array and for the layout.
 */
#include "ui/pages/output_pages.h"

#include <stdexcept>

#include "app/transmit_scheduler.h"
#include "core/value_scales.h"
#include "ui/controls/entry_bindings.h"
#include "ui/controls/page_shared.h"

namespace kdsp {

namespace op = output_page;
using layout::FaderKind;
using layout::KnobKind;

// Built in the order the page reloads: filter groups, compressor, Decay, then the bands.
OutputPage::OutputPage(const PageShared& env, Page form, QWidget* parent)
    : ModulePageFrame(env, form, parent), channel_(op::ChannelOf(form)) {
    AddBands(bands, channel_.form);
    AddFilter(channel_.hpf, FaderKind::HpfFrequency, KnobKind::HpfType, KnobKind::HpfSlope);
    // The high-pass group must be added before this one: the order of adding makes it the chart's
    // first filter and the low-pass its second.
    if (channel_.lpf)
        AddFilter(*channel_.lpf, FaderKind::LpfFrequency, KnobKind::LpfType, KnobKind::LpfSlope);
    // Takes slots 0 to 3, so the layout must list the compressor's faders first.
    AddCompressor(std::span(faders).first<kCompressorFaderCount>(), channel_.compressor);
    if (hasDecay()) {
        const std::size_t i = FaderIndex(FaderKind::Decay);
        // The record offset is 0 because the Decay field is addressed from the start of the image.
        AddColumnFader(faders[i], layout().faders[i], op::kDecayFader, 0);
        Plug(ScanItem::SubDecay, 0, &faders[i].changed);
    }
    AddChart(chart);
    BuildOrders(pageFaders(), pageKnobs());
    ReloadFromImage();
}

void OutputPage::AddFilter(std::size_t filterIndex, FaderKind frequency, KnobKind type,
                           KnobKind slope) {
    const std::size_t f = FaderIndex(frequency);
    const std::size_t t = KnobIndex(type), s = KnobIndex(slope);
    AddFilterGroup(filterIndex, faders[f], layout().faders[f],
                   {&knobs[t], &layout().knobs[t], &knobs[s], &layout().knobs[s]});
}

bool OutputPage::hasDecay() const {
    for (const layout::FaderPlace& place : layout().faders)
        if (place.kind == FaderKind::Decay) return true;
    return false;
}

std::size_t OutputPage::FaderIndex(FaderKind kind) const {
    const auto places = layout().faders;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].kind == kind) return i;
    // Reached when the layout lacks the kind, so optional faders need a check such as hasDecay()
    // first.
    throw std::invalid_argument("the page has no such fader");
}

std::size_t OutputPage::KnobIndex(KnobKind kind) const {
    const auto places = layout().knobs;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].kind == kind) return i;
    throw std::invalid_argument("the page has no such knob");
}

CImgRoll& OutputPage::fader(FaderKind kind) {
    return faders[FaderIndex(kind)];
}

CImgKonb& OutputPage::knob(KnobKind kind) {
    return knobs[KnobIndex(kind)];
}

}  // namespace kdsp
