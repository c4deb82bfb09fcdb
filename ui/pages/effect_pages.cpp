#include "ui/pages/effect_pages.h"

#include <algorithm>

#include "core/value_scales.h"
#include "ui/controls/page_shared.h"

namespace kdsp {

namespace ep = effect_page;

namespace {
constexpr std::size_t kImageStart = 0;  // the rules' fields are image offsets
}  // namespace

EffectPage::EffectPage(const PageShared& env, const ep::PageRule& rule, QWidget* parent)
    : ModulePageFrame(env, rule.form, parent), rule_(rule) {}

CImgRoll& EffectPage::fader(layout::FaderKind kind) const {
    return faders_[ep::FaderIndexOf(rule_, kind)];
}

// --- Creation --------------------------------------------------------------------------

void EffectPage::Build(std::span<CImgRoll> faders) {
    faders_ = faders;
    AddBands(bands, rule_.form);
    // The high-pass comes first in the fader row: it becomes the chart's first filter.
    for (std::size_t i = 0; i < faders_.size(); ++i)
        AddFader(faders_[i], rule_.faders[i], layout().faders[i]);
    AddChart(chart);
    BuildOrders(faders_);
    ReloadFromImage();
}

void EffectPage::AddFader(CImgRoll& f, const ep::FaderRule& rule, const layout::FaderPlace& at) {
    if (rule.item == ScanItem::Filter) return AddFilterGroup(rule.index, f, at);
    AddColumnFader(f, at, rule.spec, kImageStart);
    Plug(rule.item, rule.index, &f.changed);
    if (rule.pair)
        f.changeCallback = [this, pair = rule.pair](CImgRoll& r) { StorePair(*pair, r); };
}

// --- Editing ---------------------------------------------------------------------------

// The first side is stored only by its own fader; the second side follows either fader.
// When the second side is held at an end of its range, the offset fader keeps (and sends)
// the offset the user set; the next reload shows the offset of the stored pair.
void EffectPage::StorePair(const ep::DelayPair& pair, CImgRoll& changed) {
    ParameterImage& im = image();
    if (&changed == &fader(pair.valueFader)) StoreWord(im, pair.value, changed.value);
    const int offsetValue = fader(pair.offsetFader).value;
    const int second = ep::SecondOfPair(pair, ReadU16(im, pair.value), offsetValue);
    WriteU16(im, pair.second, static_cast<uint16_t>(second));
}

// --- Loading ---------------------------------------------------------------------------

// The offsets are worked back out of their stored pairs. One outside its fader's range
// (an inconsistent pair from a file or a device image) is shown at the nearest end of the
// range, like every other value, and nothing is written back.
void EffectPage::ReloadControls() {
    ModulePageFrame::ReloadControls();
    for (std::size_t i = 0; i < faders_.size(); ++i) {
        const ep::FaderRule& rule = rule_.faders[i];
        if (!rule.pair || rule.kind != rule.pair->offsetFader) continue;
        const ParameterImage& im = image();
        const int offsetValue = ep::OffsetOfPair(*rule.pair, ReadU16(im, rule.pair->value),
                                                 ReadU16(im, rule.pair->second));
        CImgRoll& f = faders_[i];
        f.value = std::clamp(offsetValue, f.min, f.max);
        f.UpdateText();
    }
}

// --- The pages -------------------------------------------------------------------------

TForm8::TForm8(const PageShared& env, QWidget* parent) : EffectPage(env, ep::kEchoPage, parent) {
    Build(echoFaders);
    TransmitScheduler& s = env_.context().scheduler();
    s.plugValue(ScanValue::EchoDelayLR,
                [this] { return fader(layout::FaderKind::DelayOffset).value; });
    s.plugValue(ScanValue::EchoPreDelayLR,
                [this] { return fader(layout::FaderKind::PreDelayOffset).value; });
}

// The scheduler must not read the offsets of a page that is gone.
TForm8::~TForm8() {
    TransmitScheduler& s = env_.context().scheduler();
    s.plugValue(ScanValue::EchoDelayLR, {});
    s.plugValue(ScanValue::EchoPreDelayLR, {});
}

TForm9::TForm9(const PageShared& env, QWidget* parent) : EffectPage(env, ep::kReverbPage, parent) {
    Build(reverbFaders);
}

}  // namespace kdsp
