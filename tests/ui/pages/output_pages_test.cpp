// The four output pages against the virtual processor: each kind of control reaches the
// device as its command with the channel's index, in the scheduler's order; and the pages'
// own rules (entries, stored bits, reload, EQPass, the chart follow-up).
#include "ui/pages/output_pages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "core/parameter_image.h"
#include "core/value_scales.h"
#include "device/virtual_bus.h"
#include "editor_rig.h"
#include "page_gestures.h"
#include "protocol/command_codes.h"
#include "ui/controls/control_input.h"
#include "ui/layout/page_layout.h"

namespace kdsp {
namespace {

using layout::FaderKind;
using layout::KnobKind;
using test::Centre;
using test::Click;
using test::EditorRig;
using test::Type;
using test::Wheel;

// These forms serve both as the parameters of the device tests and as the loop range of the tests
// that look at every output page, so a form added here joins both.
constexpr Page kOutputForms[] = {Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
                                 Page::SubOutput};

// Takes the first entry of the wanted kind. A page without such a fader throws, so a test that
// asks for a control the page lacks fails at once instead of sending its gesture to some other
// rectangle.
const layout::FaderPlace& FaderPlaceOf(const layout::ModulePage& page, FaderKind kind) {
    for (const layout::FaderPlace& place : page.faders)
        if (place.kind == kind) return place;
    throw std::invalid_argument("no such fader");
}
// The track is where wheel turns and clicks move or select the fader; typed entries go to the
// rectangle that Field() returns.
layout::Rect Track(const layout::ModulePage& page, FaderKind kind) {
    return FaderPlaceOf(page, kind).rects().track;
}
layout::Rect Field(const layout::ModulePage& page, FaderKind kind) {
    return FaderPlaceOf(page, kind).rects().field;
}
layout::Rect Knob(const layout::ModulePage& page, KnobKind kind) {
    for (const layout::KnobPlace& place : page.knobs)
        if (place.kind == kind) return place.rect();
    throw std::invalid_argument("no such knob");
}

// The cast is to a reference, so a form whose module is not an OutputPage throws std::bad_cast
// rather than giving a null page.
OutputPage& OutputOf(EditorRig& rig, Page form) {
    return dynamic_cast<OutputPage&>(rig.module(form));
}

// The device holds what the editor shows (its checksum aside, which edits do not keep).
void ExpectDeviceHoldsTheEditorImage(EditorRig& rig) {
    // A copy of the device's state is compared with the live editor image, byte by byte up to the
    // checksum's offset. It holds only once the edits have been sent, so the tests call it after
    // Drain(). The assertion stops at the first byte that differs and names its index.
    const ParameterImage device = rig.bus->State().current;
    const ParameterImage& editor = rig.context.image();
    for (std::size_t i = 0; i < offset::Checksum; ++i)
        ASSERT_EQ(device.bytes[i], editor.bytes[i]) << "image byte " << i;
}

// Looks at the bands, faders and knobs, the three kinds of control whose changed flag marks an
// edit, so one call covers the whole page.
bool AnyFlagRaised(OutputPage& page) {
    bool raised = false;
    for (const CImgEQ& b : page.bands) raised = raised || b.changed;
    for (const CImgRoll& f : page.pageFaders()) raised = raised || f.changed;
    for (const CImgKonb& k : page.pageKnobs()) raised = raised || k.changed;
    return raised;
}

// --- Against the processor -----------------------------------------------------------

class OutputPageDevice : public ::testing::TestWithParam<Page> {
  protected:
    // The members below are initialised in the order they are declared, each from the ones before
    // it: page needs rig, and place and channel need page. Moving rig down would make them bind to
    // an object that does not exist yet.
    EditorRig rig;
    OutputPage& page = OutputOf(rig, GetParam());
    const layout::ModulePage& place = page.layout();
    const output_page::ChannelBinding& channel = page.channel();
    // A reference to the editor's own image, not a copy: writing to it changes what the next
    // reload shows, and reading it shows an edit before any tick has sent it.
    ParameterImage& image = rig.context.image();

    void SetUp() override { rig.Connect(); }
};

// Edited in the reverse of the scan order: the order on the wire is the scheduler's.
TEST_P(OutputPageDevice, EveryKindOfControlIsSentAsItsCommandWithTheChannelsIndex) {
    // The expected order is bands, compressor, high-pass filter, low-pass filter, then decay. The
    // gestures below run the other way round, so sending in the order of editing would fail the
    // comparison.
    std::vector<uint8_t> expected{code::kEqBand, code::kCompressor, code::kFilter};
    if (page.hasDecay()) {
        Type(page, Field(place, FaderKind::Decay), "7");
        expected.push_back(code::kSubDecay);
    }
    if (channel.lpf) {
        Wheel(page, Knob(place, KnobKind::LpfType), -1);
        // Position 3 is just behind the high-pass filter's command. With a decay fader the list is
        // already band, compressor, filter, decay, and the second filter command has to land
        // before the decay; without one, position 3 is the end of the list.
        expected.insert(expected.begin() + 3, code::kFilter);
    }
    // The slope starts at position 2, so two notches down reach position 0.
    Wheel(page, Knob(place, KnobKind::HpfSlope), -2);
    Wheel(page, Track(place, FaderKind::AttackTime), 1);
    // Bands count from 0 on the page, so band(1) is band 2. One notch is one stored unit of a
    // tenth of a decibel: five notches store 5, shown as +0.5 dB.
    Wheel(page, place.band(1).gainTrack, 5);

    rig.Drain();

    EXPECT_EQ(rig.SentCodes(), expected);
    const ParameterImage device = rig.bus->State().current;
    // BandOffset() counts bands across all equalizers, so the channel's first band is added to the
    // band's index on the page.
    const std::size_t band2 = BandOffset(EqualizerOf(channel.form).firstBand + 1);
    EXPECT_EQ(ReadI16(device, band2 + eq_band::Gain), 5) << "+0.5 dB on band 2";
    const Compressor comp = CompressorAt(device, channel.compressor);
    // The attack fader starts at step 3 and was turned up one notch. The threshold checked next
    // was not touched at all.
    EXPECT_EQ(comp.AttackIndex, 4);
    EXPECT_EQ(comp.Threshold, 22) << "the whole record goes out";
    EXPECT_EQ(FilterAt(device, channel.hpf).Slope, 0) << "24 dB turned to 12 dB";
    EXPECT_EQ(FilterAt(device, channel.hpf).FilterType, kFilterLinkwitzRiley);
    if (channel.lpf) {
        EXPECT_EQ(FilterAt(device, *channel.lpf).FilterType, kFilterBessel);
    }
    if (page.hasDecay()) {
        EXPECT_EQ(device.bytes[offset::SubDecay], 7);
    }
    ExpectDeviceHoldsTheEditorImage(rig);
}

TEST_P(OutputPageDevice, EqPassSendsTheRaisedBandsOnePerTickLowerIndexFirst) {
    const std::size_t band2 = BandOffset(EqualizerOf(channel.form).firstBand + 1);
    const std::size_t band4 = BandOffset(EqualizerOf(channel.form).firstBand + 3);
    // Band 4 is edited before band 2, so the later check that band 2 goes first cannot pass merely
    // because the bands were edited in that order.
    Wheel(page, place.band(3).gainTrack, -3);
    Wheel(page, place.band(1).gainTrack, 6);
    // The raised gains must be on the device before EQPass is pressed; otherwise its zeros would
    // show nothing about which band was sent in which tick.
    rig.Drain();
    ASSERT_EQ(ReadI16(rig.bus->State().current, band4), -3);
    ASSERT_EQ(ReadI16(rig.bus->State().current, band2), 6);

    const QPoint eqPass = Centre(layout::rectAt(place.eqPassButton, layout::kEqPassButtonSize));
    Click(page, eqPass.x(), eqPass.y());
    // The click flattens the editor's image at once, while the device still holds 6 and -3 until
    // the ticks that follow.
    EXPECT_EQ(ReadI16(image, band2), 0);
    EXPECT_EQ(ReadI16(image, band4), 0);
    EXPECT_EQ(page.bands[1].valueField.Text(), "+0.0");

    rig.Tick();
    EXPECT_EQ(ReadI16(rig.bus->State().current, band2), 0) << "band 2 first";
    EXPECT_EQ(ReadI16(rig.bus->State().current, band4), -3) << "band 4 on the next tick";
    rig.Tick();
    EXPECT_EQ(ReadI16(rig.bus->State().current, band4), 0);
    rig.Drain();
    // The parentheses select the count constructor: four copies of the band command. Braces would
    // make a list of two bytes.
    EXPECT_EQ(rig.SentCodes(), std::vector<uint8_t>(4, code::kEqBand))
        << "two edits, two flattened bands; the three flat bands raise nothing";
    ExpectDeviceHoldsTheEditorImage(rig);
}

TEST_P(OutputPageDevice, TwoCompressorFadersMovedBeforeATickSendTheRecordOnce) {
    // The bytes the page never edits travel as stored.
    const std::size_t at = CompressorOffset(channel.compressor);
    // Written straight into the image, these bytes raise no flag and are not sent by themselves.
    // They reach the device only inside the compressor record that the two fader edits cause to be
    // sent.
    image.bytes[at + compressor_rec::CompReserved0] = 0x5A;
    // Bit 7 is set and the step below it is 0. Three notches up make the step 3, so the byte
    // becomes 0x83.
    image.bytes[at + compressor_rec::RatioIndex] = 0x80;
    rig.context.reloadAllPages();
    Wheel(page, Track(place, FaderKind::Ratio), 3);
    Type(page, Field(place, FaderKind::Threshold), "-20");

    rig.Drain();

    // Both faders belong to one compressor record, so their two flags are answered by a single
    // command that carries both new values.
    EXPECT_EQ(rig.SentCodes(), std::vector<uint8_t>{code::kCompressor});
    const Compressor comp = CompressorAt(rig.bus->State().current, channel.compressor);
    EXPECT_EQ(comp.Threshold, -20);
    EXPECT_EQ(comp.RatioIndex, 0x83) << "bit 7 kept";
    EXPECT_EQ(comp.CompReserved0, 0x5A);
}

// The filter marker sits on the chart at the filter's cut-off; dragging it moves the
// frequency fader and sends the whole filter record, at most one command per tick.
TEST_P(OutputPageDevice, DraggingTheHpfMarkerMovesItsFaderAndSendsTheFilter) {
    page.RenderPage();  // places the markers
    const CChart::Marker marker = page.chart.filterSquares[0];
    // Marker positions are relative to the chart, while the page's mouse handlers take page
    // coordinates, so the chart's origin is added.
    const int x = page.chart.x + marker.x, y = page.chart.y + marker.y;
    page.FormMouseDown(Qt::LeftButton, x, y);
    // The press must have caught the marker; without a selected filter the moves below would drag
    // nothing and the later checks would mislead.
    ASSERT_EQ(page.chart.selectedFilter, 0);
    page.FormMouseMove(x + 200, y);
    const int index = page.fader(FaderKind::HpfFrequency).value;
    // The high-pass filter starts at index 0, its open end, so any move to the right has to give a
    // larger index.
    EXPECT_GT(index, 0);
    EXPECT_EQ(ReadU16(image, FilterOffset(channel.hpf)), index);
    EXPECT_EQ(page.fader(FaderKind::HpfFrequency).valueField.Text(), FormatHpfFreq(index));
    EXPECT_TRUE(page.fader(FaderKind::HpfFrequency).changed);
    // A tick after each of the two moves gives each its own filter command. Releasing the button
    // at the last position adds no third one.
    rig.Tick();
    page.FormMouseMove(x + 300, y);
    rig.Tick();
    page.FormMouseUp(Qt::LeftButton, x + 300, y);
    rig.Drain();

    EXPECT_EQ(rig.SentCodes(), (std::vector<uint8_t>{code::kFilter, code::kFilter}));
    const Filter device = FilterAt(rig.bus->State().current, channel.hpf);
    // Compared with the fader as it stands now, since the second move has replaced the value kept
    // in index.
    EXPECT_EQ(device.FreqIndex, page.fader(FaderKind::HpfFrequency).value);
    EXPECT_EQ(device.FilterType, kFilterLinkwitzRiley) << "the knobs keep their values";
    EXPECT_EQ(page.knob(KnobKind::HpfType).value, kFilterLinkwitzRiley);
}

// Each page's number goes into its test name, which keeps the names unique and within the letters,
// digits and underscores that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(OutputPages, OutputPageDevice, ::testing::ValuesIn(kOutputForms),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             return "TForm" + std::to_string(static_cast<int>(info.param));
                         });

// --- The pages' rules, without a device ----------------------------------------------

class OutputPages : public ::testing::Test {
  protected:
    // This fixture never calls Connect(), so its tests judge edits by the image, the controls'
    // texts and the changed flags, not by commands sent.
    EditorRig rig{{}, false};
    ParameterImage& image = rig.context.image();
    OutputPage& page(Page form) { return OutputOf(rig, form); }
};

TEST_F(OutputPages, TypedEntries) {
    OutputPage& sub = page(Page::SubOutput);
    const layout::ModulePage& place = sub.layout();
    struct Case {
        FaderKind fader;
        std::string_view typed;
        std::string shown;
        bool flagged;
    };
    // The rows run in order on one page and build on each other: the refused "23" falls back to
    // the "-20" that the first row stored. The threshold ends at 22 and the decay at 50, so 23 and
    // 60 are just refused entries, while 50 is accepted.
    const Case cases[] = {
        {FaderKind::Threshold, "-20", "-20", true},
        {FaderKind::Threshold, "23", "-20", false},  // above the range: the old value back
        {FaderKind::Threshold, "x", "-20", false},
        {FaderKind::Decay, "60", "0", false},
        {FaderKind::Decay, "50", "50", true},
        {FaderKind::HpfFrequency, "1000", "1K00", true},
        {FaderKind::HpfFrequency, "10", "1K00", false},  // below the scale
        {FaderKind::LpfFrequency, "99999", FormatLpfFreq(131), false},
        // The top step is the open end; a typed frequency still shows its label there, as
        // on every page (the fader's own text says OFF again at its next update).
        {FaderKind::LpfFrequency, "22000", "22K2", true},
        {FaderKind::AttackTime, "1", "10ms", false},  // read-only: typing is ignored
    };
    for (const Case& c : cases) {
        CImgRoll& f = sub.fader(c.fader);
        // An accepted entry leaves the flag raised, so it is cleared before each row; a refused
        // entry must then leave it down.
        f.changed = false;
        Type(sub, Field(place, c.fader), c.typed);
        EXPECT_EQ(f.valueField.Text(), c.shown) << c.typed;
        EXPECT_EQ(f.changed, c.flagged) << c.typed;
    }
    // The image must hold the last accepted value of each control, and the refused entries after
    // it must have left no trace. The read-only attack time is still at step 3.
    const std::size_t comp = CompressorOffset(compressor_index::SubComp);
    EXPECT_EQ(ReadI16(image, comp + compressor_rec::Threshold), -20);
    EXPECT_EQ(image.bytes[comp + compressor_rec::AttackIndex], 3);
    EXPECT_EQ(image.bytes[offset::SubDecay], 50);
    EXPECT_EQ(ReadU16(image, FilterOffset(filter_index::SubHpf)), kFreqIndex1kHz);
    EXPECT_EQ(ReadU16(image, FilterOffset(filter_index::SubLpf)), kLowPassOffIndex);
}

TEST_F(OutputPages, StepFadersKeepBit7OfTheirBytes) {
    OutputPage& main = page(Page::MainOutput);
    const std::size_t attack =
        CompressorOffset(compressor_index::MainComp) + compressor_rec::AttackIndex;
    // Bit 7 plus step 3. The fader must show 3 without the bit, and one notch up must store 0x84:
    // step 4 with the bit put back.
    image.bytes[attack] = 0x83;
    image.bytes[offset::SubDecay] = 0x80 | 20;
    rig.context.reloadAllPages();
    EXPECT_EQ(main.fader(FaderKind::AttackTime).value, 3);
    EXPECT_EQ(main.fader(FaderKind::AttackTime).valueField.Text(), "10ms");
    Wheel(main, Track(main.layout(), FaderKind::AttackTime), 1);
    EXPECT_EQ(image.bytes[attack], 0x84);

    OutputPage& sub = page(Page::SubOutput);
    EXPECT_EQ(sub.fader(FaderKind::Decay).value, 20);
    Wheel(sub, Track(sub.layout(), FaderKind::Decay), -1);
    // The step went from 20 to 19 and bit 7 stayed.
    EXPECT_EQ(image.bytes[offset::SubDecay], 0x80 | 19);
}

TEST_F(OutputPages, FilterFadersReadOffAtTheirOpenEnd) {
    OutputPage& center = page(Page::CenterOutput);
    EXPECT_EQ(center.fader(FaderKind::HpfFrequency).valueField.Text(), "OFF") << "HPF at index 0";
    EXPECT_EQ(center.fader(FaderKind::LpfFrequency).valueField.Text(), "OFF") << "LPF at index 359";
    OutputPage& sub = page(Page::SubOutput);
    EXPECT_EQ(sub.fader(FaderKind::LpfFrequency).value, 131);
    EXPECT_EQ(sub.fader(FaderKind::LpfFrequency).valueField.Text(), FormatLpfFreq(131));
    EXPECT_EQ(sub.fader(FaderKind::Decay).valueField.Text(), "0")
        << "the skin prints OFF beside it";

    // One notch down from the open end at 359 gives index 358, where the label has to turn from
    // OFF into a frequency.
    Wheel(center, Track(center.layout(), FaderKind::LpfFrequency), -1);
    EXPECT_EQ(ReadU16(image, FilterOffset(filter_index::CenterLpf)), 358);
    EXPECT_NE(center.fader(FaderKind::LpfFrequency).valueField.Text(), "OFF");
}

TEST_F(OutputPages, KnobsStoreTheirPositionInTheFilterRecord) {
    OutputPage& main = page(Page::MainOutput);
    const std::size_t hpf = FilterOffset(filter_index::MainHpf);
    image.bytes[hpf + filter_rec::Slope] = 0;
    image.bytes[hpf + filter_rec::FilterKind] = 0x77;
    rig.context.reloadAllPages();
    // Five notches from position 0 would pass the end of a knob with positions 0 to 2, so the knob
    // must stop at 2.
    Wheel(main, Knob(main.layout(), KnobKind::HpfSlope), 5);
    EXPECT_EQ(image.bytes[hpf + filter_rec::Slope], 2) << "right end: 24 dB";
    EXPECT_DOUBLE_EQ(main.knob(KnobKind::HpfSlope).AngleDegrees(), 150.0);
    EXPECT_TRUE(main.knob(KnobKind::HpfSlope).changed);
    Wheel(main, Knob(main.layout(), KnobKind::HpfType), -1);
    EXPECT_EQ(image.bytes[hpf + filter_rec::FilterType], kFilterBessel);
    EXPECT_EQ(image.bytes[hpf + filter_rec::FilterKind], 0x77) << "never edited";
}

// A whole-image change shows on every output page, hidden or not, and nothing is echoed.
TEST_F(OutputPages, ReloadShowsTheImageAndRaisesNoFlag) {
    ParameterImage loaded = image;
    for (const output_page::ChannelBinding& c : output_page::kChannels) {
        Compressor comp = CompressorAt(loaded, c.compressor);
        comp.Threshold = -7;
        // Bit 7 plus step 4: the page has to show the release time of step 4, as the check against
        // FormatReleaseTime(4) expects.
        comp.ReleaseIndex = 0x84;
        WriteCompressor(loaded, CompressorOffset(c.compressor), comp);
        Filter f = FilterAt(loaded, c.hpf);
        f.FreqIndex = kFreqIndex1kHz;
        f.FilterType = kFilterButterworth;
        f.Slope = 1;
        WriteFilter(loaded, FilterOffset(c.hpf), f);
        // Gains are stored in tenths of a decibel, so -240 on the fifth band must read "-24.0".
        WriteI16(loaded, BandOffset(EqualizerOf(c.form).firstBand + 4), -240);
    }
    loaded.bytes[offset::SubDecay] = 33;
    // This overwrites the contents of the rig's own image through the reference; the pages learn
    // of it only from the reload that follows.
    image = loaded;
    rig.context.reloadAllPages();

    for (Page form : kOutputForms) {
        OutputPage& p = page(form);
        SCOPED_TRACE(p.layout().title);
        EXPECT_FALSE(AnyFlagRaised(p));
        EXPECT_EQ(p.fader(FaderKind::Threshold).valueField.Text(), "-7");
        EXPECT_EQ(p.fader(FaderKind::ReleaseTime).valueField.Text(), FormatReleaseTime(4));
        EXPECT_EQ(p.fader(FaderKind::HpfFrequency).valueField.Text(), "1K00");
        EXPECT_EQ(p.knob(KnobKind::HpfType).value, kFilterButterworth);
        EXPECT_EQ(p.knob(KnobKind::HpfSlope).value, 1);
        EXPECT_EQ(p.bands[4].valueField.Text(), "-24.0");
    }
    EXPECT_EQ(page(Page::SubOutput).fader(FaderKind::Decay).valueField.Text(), "33");
    // This also covers the release byte: showing step 4 must not write it back without its bit 7.
    EXPECT_EQ(image, loaded) << "a reload stores nothing";
}

// Values no control of the system stores (a file or device image may hold them) show as
// the nearest value on the control's scale, and stay in the image until edited.
TEST_F(OutputPages, OutOfRangeValuesShowAtTheEndOfTheScale) {
    const std::size_t comp = CompressorOffset(compressor_index::SurroundComp);
    WriteI16(image, comp + compressor_rec::Threshold, 300);
    // Bit 7 is clear and the step is 127, far above the last step, 11, that the fader can show.
    image.bytes[comp + compressor_rec::RatioIndex] = 0x7F;
    WriteU16(image, FilterOffset(filter_index::SurroundHpf), 1000);
    image.bytes[FilterOffset(filter_index::SurroundHpf) + filter_rec::Slope] = 9;
    // Taken after the odd values are written and before the reload, so the comparison below
    // catches a reload that stores its limited values.
    const ParameterImage loaded = image;
    rig.context.reloadAllPages();

    OutputPage& surround = page(Page::SurroundOutput);
    EXPECT_EQ(surround.fader(FaderKind::Threshold).valueField.Text(), "22");
    EXPECT_EQ(surround.fader(FaderKind::Ratio).valueField.Text(), FormatRatio(11));
    EXPECT_EQ(surround.fader(FaderKind::HpfFrequency).valueField.Text(),
              FormatHpfFreq(kFreqIndexMax));
    EXPECT_EQ(surround.knob(KnobKind::HpfSlope).value, 2);
    EXPECT_EQ(image, loaded);

    // The notch counts from the step shown, not the one stored: 11 less 1 gives 10, where 127 less
    // 1 would still show 11.
    Wheel(surround, Track(surround.layout(), FaderKind::Ratio), -1);
    EXPECT_EQ(image.bytes[comp + compressor_rec::RatioIndex], 10);
}

TEST_F(OutputPages, EqPassWithEveryGainAtZeroChangesNothing) {
    OutputPage& center = page(Page::CenterOutput);
    const ParameterImage before = image;
    // Flattening is called directly here. Bands already at zero must raise no flag, or pressing
    // the button would send commands that change nothing.
    center.FlattenBands();
    EXPECT_EQ(image, before);
    EXPECT_FALSE(AnyFlagRaised(center));
}

TEST_F(OutputPages, ABandMarkerDraggedOnTheChartKeepsTheShelfLimit) {
    OutputPage& main = page(Page::MainOutput);
    const std::size_t band1 = BandOffset(EqualizerOf(Page::MainOutput).firstBand);
    image.bytes[band1 + eq_band::BandType] = kBandLowShelf;
    rig.context.reloadAllPages();
    // Rendering places the markers, so it has to follow the reload and come before the marker is
    // read.
    main.RenderPage();
    const CChart::Marker marker = main.chart.bandDots[0];
    const int x = main.chart.x + marker.x, y = main.chart.y + marker.y;
    main.FormMouseDown(Qt::LeftButton, x, y);
    ASSERT_EQ(main.chart.selectedBand, 0);
    // The drag goes to the right edge of the plot, beyond what a low shelf may reach, so the
    // frequency must stop at the shelf's highest index, shown as "4K00".
    main.FormMouseMove(main.chart.x + main.chart.plotArea.x + main.chart.plotArea.w, y);
    main.FormMouseUp(Qt::LeftButton, 0, 0);

    EXPECT_EQ(ReadU16(image, band1 + eq_band::FreqIndex), kLowShelfMaxIndex);
    EXPECT_EQ(main.bands[0].freqField.Text(), "4K00");
    EXPECT_TRUE(main.bands[0].changed);
    // Bands and filters share the chart, so dragging a band's marker must leave the filter's fader
    // alone.
    EXPECT_FALSE(main.fader(FaderKind::HpfFrequency).changed);
}

TEST_F(OutputPages, WindowSizesAndReturnButtons) {
    for (Page form : kOutputForms) {
        OutputPage& p = page(form);
        const bool sub = form == Page::SubOutput;
        EXPECT_EQ(p.width(), sub ? 1055 : 999) << p.layout().title;
        EXPECT_EQ(p.height(), 600);
        EXPECT_EQ(p.returnButton.x, sub ? 1020 : 960);
        EXPECT_EQ(p.chart.w, sub ? 1050 : 1000);
    }
}

// Up and Down reach the fader or knob a press selected, and nothing else of the page.
TEST_F(OutputPages, ArrowKeysStepTheSelectedFaderOrKnob) {
    OutputPage& center = page(Page::CenterOutput);
    const layout::ModulePage& place = center.layout();
    const QPoint lpf = Centre(Track(place, FaderKind::LpfFrequency));
    // The click in the middle of the track only selects the fader and does not move it: two Down
    // keys then take the index from 359 to 357.
    Click(center, lpf.x(), lpf.y());
    center.FormKeyDown(kKeyDown);
    center.FormKeyDown(kKeyDown);
    EXPECT_EQ(ReadU16(image, FilterOffset(filter_index::CenterLpf)), 357);
    EXPECT_TRUE(center.fader(FaderKind::LpfFrequency).changed);

    const QPoint slope = Centre(Knob(place, KnobKind::HpfSlope));
    // Selecting the knob has to release the fader. The next Down key turns the slope from 2 to 1
    // while the low-pass index stays at 357.
    Click(center, slope.x(), slope.y());
    center.FormKeyDown(kKeyDown);
    const std::size_t hpf = FilterOffset(filter_index::CenterHpf);
    EXPECT_EQ(image.bytes[hpf + filter_rec::Slope], 1) << "18 dB";
    EXPECT_EQ(ReadU16(image, FilterOffset(filter_index::CenterLpf)), 357) << "deselected";
    EXPECT_FALSE(center.fader(FaderKind::Threshold).changed);
}

// The logo belongs to the Main and Surround pages, and only with Logo = 1.
TEST(OutputPagesLogo, DrawnOnTheMainAndSurroundPagesOnlyWithLogoOne) {
    const layout::Point at = layout::kMainOutputPage.logo;
    const QRect logo(QPoint(at.x, at.y), QSize(layout::kLogoSize.w, layout::kLogoSize.h));
    // The two rigs differ only in their last argument, so any difference between their pictures of
    // a page comes from the logo setting.
    EditorRig off({}, false, 0);
    EditorRig on({}, false, 1);
    for (Page form : kOutputForms) {
        // The main page's logo rectangle is cut out of every form, including the two that must
        // show no logo there; on those both crops have to be equal.
        const QImage with = OutputOf(on, form).RenderPage().copy(logo);
        const QImage without = OutputOf(off, form).RenderPage().copy(logo);
        const bool carriesLogo = form == Page::MainOutput || form == Page::SurroundOutput;
        EXPECT_EQ(with != without, carriesLogo) << static_cast<int>(form);
    }
}

}  // namespace
}  // namespace kdsp
