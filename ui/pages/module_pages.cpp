/*
 * Holds what the module pages share: a derived page's constructor hands its controls to the Add
 * functions, which place them, bind them to bytes of the live image and plug their changed flags
 * into the transmit scheduler. AddBands and AddFilterGroup record the equalizer and the filters
 * that AddChart then binds, and BuildOrders reads the bands and the chart, so the calls must keep
 * that sequence, with the first load from the image last. A chart drag writes the image itself,
 * and AfterMouseMove brings the matching control back in line. MakeModulePage turns a page number
 * into its page object.
 */
#include "ui/pages/module_pages.h"

#include <QCursor>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/value_scales.h"
#include "ui/controls/entry_bindings.h"
#include "ui/controls/img_eq.h"
#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/page_shared.h"
#include "ui/controls/response_chart.h"
#include "ui/pages/effect_pages.h"
#include "ui/pages/equalizer_pages.h"
#include "ui/pages/output_pages.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {

namespace {

constexpr int kReadOnlyChars = 5;
constexpr int kFilterFreqChars = 5;
constexpr int kKnobMax = 2;  // filter type and slope: three positions

template <class C>
void PlaceAt(C& c, const layout::Rect& r) {
    c.x = r.x;
    c.y = r.y;
    c.w = r.w;
    c.h = r.h;
}

// Both word kinds are written the same way, since the sign matters only when Load widens the value
// again.
void Store(FaderStore store, uint8_t* field, int value) {
    switch (store) {
        case FaderStore::SignedWord:
        case FaderStore::Word:
            StoreWord(field, value);
            return;
        case FaderStore::Low7Bits:
            StoreLow7Bits(field, value);
            return;
    }
}

// A byte field is read alone: it may be the last byte of the image.
int Load(FaderStore store, const uint8_t* field) {
    if (store == FaderStore::Low7Bits) return field[0] & kLow7BitsMask;
    // The same word reads differently by kind: 0xFFEC becomes -20 as SignedWord and 65516 as Word.
    const uint16_t word = LoadU16(field);
    return store == FaderStore::SignedWord ? static_cast<int16_t>(word) : word;
}

// The high-pass and low-pass frequency faders differ only in the function that turns the index
// into text; field, entry and storage are shared.
ColumnFaderSpec FilterFreqSpec(std::string (*format)(int)) {
    return {format, FaderEntry::FilterFreq, kFilterFreqChars, filter_rec::FreqIndex,
            FaderStore::Word};
}

// A module page takes its window size from its background.
Page CheckedModulePage(Page form) {
    // Runs while the base class arguments are evaluated, so a wrong page throws before a
    // background is looked up or a window is built.
    if (!IsModulePage(form)) throw std::invalid_argument("not a module page");
    return form;
}

}  // namespace

// In the order of the layout's compressor faders, because AddCompressor uses one index for both
// tables. Only the threshold is signed and can be typed; the other three show their index as text
// in a read-only field.
const std::array<ColumnFaderSpec, kCompressorFaderCount> kCompressorFaders{{
    {FormatInteger, FaderEntry::Integer, 3, compressor_rec::Threshold, FaderStore::SignedWord},
    {FormatAttackTime, FaderEntry::None, kReadOnlyChars, compressor_rec::AttackIndex,
     FaderStore::Low7Bits},
    {FormatReleaseTime, FaderEntry::None, kReadOnlyChars, compressor_rec::ReleaseIndex,
     FaderStore::Low7Bits},
    {FormatRatio, FaderEntry::None, kReadOnlyChars, compressor_rec::RatioIndex,
     FaderStore::Low7Bits},
}};
const ColumnFaderSpec kHpfFreqFader = FilterFreqSpec(FormatHpfFreq);
const ColumnFaderSpec kLpfFreqFader = FilterFreqSpec(FormatLpfFreq);

// The button callback looks at the bands only when it is pressed, so it can be registered here
// although the derived page adds its bands later.
ModulePageFrame::ModulePageFrame(const PageShared& env, Page form, QWidget* parent)
    : PageFrame(env, BackgroundPictureOf(CheckedModulePage(form)), parent), env_(env), form_(form) {
    setWindowTitle(
        QString::fromUtf8(layout().title.data(), static_cast<qsizetype>(layout().title.size())));
    AddModulePageButtons(layout(), [this] { FlattenBands(); });
}

// The controls live in the derived page and are gone by now; unplug only compares
// addresses, so the scheduler forgets them before any tick could read them.
ModulePageFrame::~ModulePageFrame() {
    TransmitScheduler& scheduler = env_.context().scheduler();
    for (const bool* flag : plugged_) scheduler.unplug(flag);
}

ParameterImage& ModulePageFrame::image() const {
    return env_.context().image();
}

// Every flag plugged through here is also remembered, so that the destructor can unplug it. A flag
// plugged directly into the scheduler would be left behind when the page goes.
void ModulePageFrame::Plug(ScanItem item, std::size_t index, bool* flag) {
    env_.context().scheduler().plug(item, index, flag);
    plugged_.push_back(flag);
}

// --- building blocks -----------------------------------------------------------------

void ModulePageFrame::AddBands(std::span<CImgEQ> bands, Page eq) {
    const EqualizerRange& range = EqualizerOf(eq);
    // The row must match both the equalizer and the printed positions, 15 bands on the Mic
    // Equalizer page for instance. The check comes before anything is stored or plugged, so a
    // mismatch leaves no half-built row.
    if (bands.size() != range.bandCount || bands.size() != layout().bandX.size())
        throw std::invalid_argument("band row does not match its equalizer");
    // Only a view of the derived page's array: the page owns the controls, and they must not move
    // while the frame lives.
    bands_ = bands;
    equalizer_ = &range;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        CImgEQ& band = bands[i];
        band.Bind(&image().bytes.at(range.bandOffset(i)), env_.context().decimalSeparator());
        band.SetSkin(shared());
        band.Place(layout().band(i));
        const layout::BandRects rects = layout().band(i);
        // All four areas of a band carry the address of the whole record, so the tool tip is the
        // same wherever the pointer rests on the band.
        const void* record = &image().bytes.at(range.bandOffset(i));
        for (const layout::Rect& r :
             {rects.gainTrack, rects.gainField, rects.freqField, rects.bandwidthField})
            AddToolTipArea(r, record);
        // Every equalizer plugs its bands under the same item, so the index comes from the
        // equalizer's range and not from the position in this row alone.
        Plug(ScanItem::Band, range.bandIndex(i), &band.changed);
    }
}

// Sets up one fader with its value field and lists it for reloading. Plugging the changed flag is
// left to the caller, which knows the scan item and index of the record.
void ModulePageFrame::AddColumnFader(CImgRoll& fader, const layout::FaderPlace& place,
                                     const ColumnFaderSpec& spec, std::size_t recordOffset) {
    const layout::FaderRects rects = place.rects();
    fader.pictureOn = shared().Picture(kPicSmallCapActive);
    fader.pictureOff = shared().Picture(kPicSmallCapNormal);
    PlaceAt(fader, rects.track);
    CImgEdit& field = fader.valueField;
    field.pictureOn = shared().Picture(kPicModuleFieldSelected);
    field.pictureOff = shared().Picture(kPicModuleFieldNormal);
    field.font = env_.valueFont();
    field.maxLength = spec.maxChars;
    field.readOnly = spec.entry == FaderEntry::None;
    PlaceAt(field, rects.field);
    fader.state = false;
    // A range given in the spec wins; otherwise the catalog's range for this field of the image
    // applies.
    const catalog::ControlRange range =
        spec.ownRange.value_or(catalog::ControlRangeAt(recordOffset + spec.field));
    fader.min = range.min;
    fader.max = range.max;
    fader.limit = range.max;
    fader.formatCallback = spec.format;
    // The fader keeps this address for as long as it exists, so the image has to stay where it is
    // while the page is open.
    fader.boundField = &image().bytes.at(recordOffset + spec.field);
    AddToolTipArea(rects.track, fader.boundField);
    AddToolTipArea(rects.field, fader.boundField);
    const FaderStore store = spec.store;
    // The storage kind is captured by value and the fader arrives as an argument, so the callback
    // holds no reference to anything local.
    fader.changeCallback = [store](CImgRoll& f) {
        Store(store, static_cast<uint8_t*>(f.boundField), f.value);
    };
    switch (spec.entry) {
        case FaderEntry::None:
            break;
        case FaderEntry::Integer:
            BindIntegerEntry(fader, range.min, range.max);
            break;
        case FaderEntry::FilterFreq: {
            const char separator = env_.context().decimalSeparator();
            BindEntry(fader, [separator](std::string_view text, int current) {
                return FilterFreqEntry(text, current, separator);
            });
            break;
        }
    }
    // The address of the spec is kept for ReloadFader, so the spec must outlive the page; the
    // tables above do, a temporary would not.
    faders_.push_back({&fader, &spec});
}

void ModulePageFrame::AddCompressor(std::span<CImgRoll, kCompressorFaderCount> faders,
                                    std::size_t compressorIndex) {
    const std::size_t record = CompressorOffset(compressorIndex);
    for (std::size_t i = 0; i < kCompressorFaderCount; ++i) {
        AddColumnFader(faders[i], layout().faders[i], kCompressorFaders[i], record);
        // All four flags share one item and index, since the faders edit the same compressor
        // record.
        Plug(ScanItem::Compressor, compressorIndex, &faders[i].changed);
    }
}

// Shared by the type and slope knobs, whose positions 0 to 2 are stored as one byte. The caller
// plugs the flag.
void ModulePageFrame::SetUpKnob(CImgKonb& knob, const layout::KnobPlace& place, std::size_t field) {
    knob.pictureNormal = shared().Picture(kPicKnobNormal);
    knob.pictureSelected = shared().Picture(kPicKnobSelected);
    PlaceAt(knob, place.rect());
    knob.min = 0;
    knob.max = kKnobMax;
    knob.boundField = &image().bytes.at(field);
    AddToolTipArea(place.rect(), knob.boundField);
    knob.changeCallback = [](CImgKonb& k) {
        StoreByte(static_cast<uint8_t*>(k.boundField), k.value);
    };
}

void ModulePageFrame::AddFilterGroup(std::size_t filterIndex, CImgRoll& fader,
                                     const layout::FaderPlace& place, FilterKnobs knobs,
                                     bool onChart) {
    const std::size_t record = FilterOffset(filterIndex);
    const ColumnFaderSpec& spec =
        place.kind == layout::FaderKind::LpfFrequency ? kLpfFreqFader : kHpfFreqFader;
    AddColumnFader(fader, place, spec, record);
    // AddColumnFader has just appended this fader, so the last entry is the one to remove.
    faders_.pop_back();  // reloaded with its group
    Plug(ScanItem::Filter, filterIndex, &fader.changed);
    // A knob is set up only when both the control and its place are given; pages without that knob
    // leave them null.
    if (knobs.type && knobs.typePlace) {
        SetUpKnob(*knobs.type, *knobs.typePlace, record + filter_rec::FilterType);
        Plug(ScanItem::Filter, filterIndex, &knobs.type->changed);
    }
    if (knobs.slope && knobs.slopePlace) {
        SetUpKnob(*knobs.slope, *knobs.slopePlace, record + filter_rec::Slope);
        Plug(ScanItem::Filter, filterIndex, &knobs.slope->changed);
    }
    // Chart filters are remembered as positions in this list, not as pointers, because the list
    // may move its entries as it grows. A filter beyond the chart's capacity is still edited and
    // sent but not drawn.
    filters_.push_back({filterIndex, &fader, knobs, onChart});
    if (onChart && chartFilters_.size() < CChart::kMaxFilters)
        chartFilters_.push_back(filters_.size() - 1);
}

void ModulePageFrame::AddChart(CChart& chart) {
    chart_ = &chart;
    const layout::Rect& r = layout().chart;
    chart.SetRect(r.x, r.y, r.w, r.h);
    if (equalizer_)
        chart.BindBands(&image().bytes.at(equalizer_->offset),
                        static_cast<int>(equalizer_->bandCount));
    // The chart's filter number i is the position in chartFilters_; FilterMask and AfterMouseMove
    // rely on the same numbering.
    for (std::size_t i = 0; i < chartFilters_.size(); ++i)
        chart.BindFilter(static_cast<int>(i),
                         &image().bytes.at(FilterOffset(filters_[chartFilters_[i]].filterIndex)));
}

void ModulePageFrame::BuildOrders(std::span<CImgRoll> faders, std::span<CImgKonb> knobs) {
    PageOrder& o = order();
    o.paint.Add(knobs).Add(faders).Add(bands_);
    o.press.Add(faders).Add(knobs).Add(bands_);
    o.release.Add(bands_).Add(faders).Add(knobs);
    o.move.Add(bands_).Add(faders).Add(knobs);
    o.wheel.Add(bands_).Add(faders).Add(knobs);
    o.keyPress.Add(faders).Add(bands_);
    o.keyDown.Add(bands_).Add(faders).Add(knobs);
    if (chart_) {
        o.paint.Add(*chart_);
        o.press.Add(*chart_);
        o.release.Add(*chart_);
        o.move.Add(*chart_);
    }
}

// --- reloading -----------------------------------------------------------------------

// Values outside a control's range (only a file or a device image can hold them) are shown
// at the nearest end of the range, without writing anything back: a step past the end of a
// text table would show no text at all.
void ModulePageFrame::ReloadFader(const BoundFader& bound) {
    CImgRoll& f = *bound.fader;
    const int stored = Load(bound.spec->store, static_cast<const uint8_t*>(f.boundField));
    f.value = std::clamp(stored, f.min, f.max);
    f.UpdateText();
}

// The argument is a position in filters_, neither the filter's index in the image nor its number
// on the chart. Serves full reloads and chart drags alike, and only changes what is shown: a
// stored slope of 5 puts the knob at 2 while the image keeps 5.
void ModulePageFrame::ReloadFilter(std::size_t group) {
    if (group >= filters_.size()) return;
    FilterGroup& g = filters_[group];
    const Filter filter = FilterAt(image(), g.filterIndex);
    g.fader->value = std::min<int>(filter.FreqIndex, kFreqIndexMax);
    g.fader->UpdateText();
    if (g.knobs.type) g.knobs.type->value = std::min<int>(filter.FilterType, kKnobMax);
    if (g.knobs.slope) g.knobs.slope->value = std::min<int>(filter.Slope, kKnobMax);
}

// A new image is a new start: no marker stays selected on the chart.
void ModulePageFrame::ReloadControls() {
    if (chart_) chart_->ClearSelection();
    for (std::size_t i = 0; i < filters_.size(); ++i) ReloadFilter(i);
    for (const BoundFader& bound : faders_) ReloadFader(bound);
    // Bands were bound to their records in AddBands, so no value is copied here and only their
    // texts are refreshed.
    for (CImgEQ& band : bands_) band.UpdateText();
}

// --- painting and chart drags ----------------------------------------------------------

uint32_t ModulePageFrame::FilterMask() const {
    constexpr std::array<uint32_t, CChart::kMaxFilters> kBits{CChart::kFirstFilterBit,
                                                              CChart::kSecondFilterBit};
    uint32_t mask = 0;
    // The index stays inside the table because AddFilterGroup stops at the same maximum. One chart
    // filter gives the first bit alone, two give both bits.
    for (std::size_t i = 0; i < chartFilters_.size(); ++i) mask |= kBits[i];
    return mask;
}

void ModulePageFrame::BeforePaintControls() {
    if (!chart_) return;
    // Worked out from the image before each paint, so the curves follow a change whichever control
    // made it. Without an equalizer only the filter bits remain.
    chart_->showMask = (equalizer_ ? BandMask(image(), *equalizer_) : 0) | FilterMask();
}

// A held band marker has written gain and frequency: the shelf limit applies and the band
// control follows. A held filter marker has written the cut-off: its fader follows, and the
// whole Filter record goes out with the group.
void ModulePageFrame::AfterMouseMove() {
    if (!chart_ || !chart_->dragging) {
        // Hides the readout once, on the first move after the drag; hiding on every move would
        // also take away ordinary tool tips.
        if (std::exchange(readoutShown_, false)) QToolTip::hideText();
        return;
    }
    const int band = chart_->selectedBand;
    if (band >= 0 && static_cast<std::size_t>(band) < bands_.size()) {
        bands_[static_cast<std::size_t>(band)].AfterChartDrag();
        // The equalizer is set here, since AddBands stores it together with the bands and without
        // bands this branch is not reached.
        ShowDragReadout(&image().bytes.at(equalizer_->bandOffset(band)));
        return;
    }
    const int filter = chart_->selectedFilter;
    if (filter >= 0 && static_cast<std::size_t>(filter) < chartFilters_.size()) {
        // Translates the chart's number into the group: if the first group is off the chart and
        // the second on it, chart filter 0 is group 1.
        const std::size_t group = chartFilters_[static_cast<std::size_t>(filter)];
        ReloadFilter(group);
        // The drag wrote the record without going through the fader, so the flag is raised by
        // hand; otherwise the scheduler would not learn of the change from this fader.
        filters_[group].fader->changed = true;
        ShowDragReadout(&image().bytes.at(FilterOffset(filters_[group].filterIndex)));
    }
}

// The dragged record's frequency, gain and bandwidth beside the pointer, live.
void ModulePageFrame::ShowDragReadout(const void* record) {
    if (!shared().toolTip) return;
    QToolTip::showText(QCursor::pos() + QPoint(kReadoutOffset, kReadoutOffset),
                       shared().toolTip(record), this);
    readoutShown_ = true;
}

// A closed page opens again with nothing selected on its chart and holds no chart layers
// while it is away.
void ModulePageFrame::AfterClose() {
    if (!chart_) return;
    chart_->ClearSelection();
    chart_->DropCaches();
}

void ModulePageFrame::FlattenBands() {
    for (CImgEQ& band : bands_) band.Flatten();
}

// --- factory -----------------------------------------------------------------------------

std::unique_ptr<ModulePageFrame> MakeModulePage(const PageShared& env, Page form, QWidget* parent) {
    // No default case, so that a compiler can warn when a new page is missing here. Main, None and
    // the System panel leave the switch and end in the exception.
    switch (form) {
        case Page::MicEq:
            return std::make_unique<TForm2>(env, parent);
        case Page::MainOutput:
            return std::make_unique<TForm3>(env, parent);
        case Page::CenterOutput:
            return std::make_unique<TForm4>(env, parent);
        case Page::SurroundOutput:
            return std::make_unique<TForm5>(env, parent);
        case Page::SubOutput:
            return std::make_unique<TForm6>(env, parent);
        case Page::MusicEq:
            return std::make_unique<TForm7>(env, parent);
        case Page::EchoEffect:
            return std::make_unique<TForm8>(env, parent);
        case Page::ReverbEffect:
            return std::make_unique<TForm9>(env, parent);
        case Page::None:
        case Page::Main:
        case Page::SystemPanel:
            break;
    }
    throw std::invalid_argument("not a module page");
}

}  // namespace kdsp
