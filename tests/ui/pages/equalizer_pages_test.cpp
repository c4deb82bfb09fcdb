// The Mic and Music Equalizer pages against the virtual processor: each kind of control
// reaches the device as its command with its index, in the scheduler's order; and the
// pages' own rules (entries, stored bits, reload, EQPass, the chart follow-up, the logo).
#include "ui/pages/equalizer_pages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/parameter_image.h"
#include "core/value_scales.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "editor_rig.h"
#include "page_gestures.h"
#include "protocol/command_codes.h"
#include "ui/controls/control_input.h"
#include "ui/layout/page_layout.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {
namespace {

using test::Click;
using test::ClickAt;
using test::EditorRig;
using test::Type;
using test::Wheel;

// Positions in the Mic page's fader list. Position 2 is the release time, which the tests address
// by its number.
constexpr std::size_t kThreshold = 0, kAttack = 1, kRatio = 3;

const layout::ModulePage& kMic = layout::kMicEqualizerPage;
const layout::ModulePage& kMusic = layout::kMusicEqualizerPage;

// This and FaderField read the Mic layout, so their results are meant for gestures on the Mic
// page.
layout::Rect FaderTrack(std::size_t i) {
    return kMic.faders[i].rects().track;
}
layout::Rect FaderField(std::size_t i) {
    return kMic.faders[i].rects().field;
}

TForm2& MicOf(EditorRig& rig) {
    // A cast to a reference throws when the page has another type, so a mix-up in the rig stops
    // the test here.
    return dynamic_cast<TForm2&>(rig.module(Page::MicEq));
}
TForm7& MusicOf(EditorRig& rig) {
    return dynamic_cast<TForm7&>(rig.module(Page::MusicEq));
}

void SetGain(ParameterImage& image, Page eq, std::size_t band, int16_t gain) {
    WriteI16(image, EqualizerOf(eq).offset + eq_band::kSize * band + eq_band::Gain, gain);
}
int16_t GainOf(const ParameterImage& image, Page eq, std::size_t band) {
    return ReadI16(image, EqualizerOf(eq).offset + eq_band::kSize * band + eq_band::Gain);
}

// The device holds what the editor shows (its checksum aside, which edits do not keep).
void ExpectDeviceHoldsTheEditorImage(EditorRig& rig) {
    const ParameterImage device = rig.bus->State().current;
    const ParameterImage& editor = rig.context.image();
    // Stops before the checksum, so nothing from that position on is compared. A failed ASSERT
    // leaves this helper at the first differing byte, but the calling test carries on.
    for (std::size_t i = 0; i < offset::Checksum; ++i)
        ASSERT_EQ(device.bytes[i], editor.bytes[i]) << "image byte " << i;
}

// The template parameter hides the page id type of the same name inside this function. Being a
// template also lets the fader loop drop out for a page type that has no faders member, where it
// would not compile otherwise.
template <class Page>
bool AnyFlagRaised(Page& page) {
    for (const CImgEQ& b : page.bands)
        if (b.changed) return true;
    if constexpr (requires { page.faders; })
        for (const CImgRoll& f : page.faders)
            if (f.changed) return true;
    return false;
}

// Presses a chart marker (chart-local point), drags it by (dx, dy) and releases.
void DragMarker(ModulePageFrame& page, const CChart& chart, QPoint local, int dx, int dy) {
    // The mouse handlers take page coordinates, so the chart's origin is added. The drag is one
    // single move, so the marker jumps to its end point without steps between.
    const int x = chart.x + local.x(), y = chart.y + local.y();
    page.FormMouseDown(Qt::LeftButton, x, y);
    page.FormMouseMove(x + dx, y + dy);
    page.FormMouseUp(Qt::LeftButton, x + dx, y + dy);
}

// --- Against the device ----------------------------------------------------------------

TEST(EqualizerPagesDevice, EveryKindOfControlIsSentAsItsCommandWithItsIndexInScanOrder) {
    EditorRig rig;
    rig.Connect();
    TForm2& mic = MicOf(rig);
    TForm7& music = MusicOf(rig);
    // Mic band 15, the HPF and the Attack Time fader, then Music band 3: the Music page's
    // step comes before the Mic page's, and within it the compressor, the HPF, the bands.
    Wheel(mic, kMic.band(14).gainTrack, 2);
    Wheel(mic, FaderTrack(TForm2::kHpfFader), 3);
    Wheel(mic, FaderTrack(kAttack), 1);
    Wheel(music, kMusic.band(2).gainTrack, -5);

    rig.Drain();

    // The first band command is the Music page's and the last is the Mic page's. The codes alone
    // cannot tell them apart, which is why the gains are checked below.
    EXPECT_EQ(rig.SentCodes(), (std::vector<uint8_t>{code::kEqBand, code::kCompressor,
                                                     code::kFilter, code::kEqBand}));
    const ParameterImage device = rig.bus->State().current;
    EXPECT_EQ(GainOf(device, Page::MicEq, 14), 2) << "band number 14";
    // The Music bands follow the 15 Mic bands in the device's numbering, so index 2 is 15 + 2 =
    // 17.
    EXPECT_EQ(GainOf(device, Page::MusicEq, 2), -5) << "band number 17";
    EXPECT_EQ(FilterAt(device, filter_index::MicHpf).FreqIndex, 3) << "filter number 0";
    EXPECT_EQ(CompressorAt(device, compressor_index::MicComp).AttackIndex, 4)
        << "compressor number 0, from step 3";
    ExpectDeviceHoldsTheEditorImage(rig);
}

TEST(EqualizerPagesDevice, MicEqPassSendsOnlyTheRaisedBandsOnePerTick) {
    EditorRig rig;
    rig.Connect();
    TForm2& mic = MicOf(rig);
    const layout::Rect eqPass = layout::rectAt(kMic.eqPassButton, layout::kEqPassButtonSize);

    // Pressing the button on a flat equalizer must raise no flag, since a band is marked only when
    // its gain changes.
    ClickAt(mic, eqPass);
    rig.Drain();
    EXPECT_TRUE(rig.SentCodes().empty()) << "every gain already at 0 dB";

    Type(mic, kMic.band(2).gainField, "4.5");
    Type(mic, kMic.band(8).gainField, "-6");
    rig.Drain();
    // Typed decibels are stored in tenths: 4.5 becomes 45 and -6 becomes -60.
    ASSERT_EQ(GainOf(rig.bus->State().current, Page::MicEq, 2), 45);
    ASSERT_EQ(GainOf(rig.bus->State().current, Page::MicEq, 8), -60);
    // The two entries above have already sent commands, so the later count is taken relative to
    // this one.
    const std::size_t before = rig.SentCodes().size();

    ClickAt(mic, eqPass);
    // The image and the field change with the click itself; the device follows only with the
    // ticks.
    EXPECT_EQ(GainOf(rig.context.image(), Page::MicEq, 2), 0);
    EXPECT_EQ(mic.bands[2].valueField.Text(), FormatGain(0, rig.context.decimalSeparator()));
    rig.Tick();
    EXPECT_EQ(GainOf(rig.bus->State().current, Page::MicEq, 2), 0) << "band 2 first";
    // Band 8 still has its old gain on the device, which shows that one tick carries one band and
    // that the lower number goes first.
    EXPECT_EQ(GainOf(rig.bus->State().current, Page::MicEq, 8), -60);
    rig.Tick();
    EXPECT_EQ(GainOf(rig.bus->State().current, Page::MicEq, 8), 0) << "band 8 next";
    rig.Drain();
    EXPECT_EQ(rig.SentCodes().size(), before + 2);
    ExpectDeviceHoldsTheEditorImage(rig);
}

TEST(EqualizerPagesDevice, MusicEqPassSendsTheLastBandAsBandNumber21) {
    EditorRig rig;
    rig.Connect();
    TForm7& music = MusicOf(rig);
    // Band 6 is the last of the seven Music bands, and its device number is 15 + 6 = 21.
    Type(music, kMusic.band(6).gainField, "3");
    rig.Drain();
    ASSERT_EQ(GainOf(rig.bus->State().current, Page::MusicEq, 6), 30);
    const std::size_t before = rig.SentCodes().size();

    const layout::Rect eqPass = layout::rectAt(kMusic.eqPassButton, layout::kEqPassButtonSize);
    ClickAt(music, eqPass);
    rig.Drain();

    const std::vector<uint8_t> sent = rig.SentCodes();
    // Cuts off what the entry itself sent, leaving the commands caused by the button.
    EXPECT_EQ(std::vector<uint8_t>(sent.begin() + static_cast<long>(before), sent.end()),
              std::vector<uint8_t>{code::kEqBand});
    EXPECT_EQ(GainOf(rig.bus->State().current, Page::MusicEq, 6), 0);
    ExpectDeviceHoldsTheEditorImage(rig);
}

TEST(EqualizerPagesDevice, ThresholdEntrySendsTheWholeCompressorOnceAndARefusalNothing) {
    EditorRig rig;
    rig.Connect();
    TForm2& mic = MicOf(rig);
    Type(mic, FaderField(kThreshold), "-15");
    // The second edit lands before any tick, so two raised faders of one compressor must still
    // make a single command that carries both values.
    Wheel(mic, FaderTrack(kRatio), 2);
    rig.Drain();
    EXPECT_EQ(rig.SentCodes(), std::vector<uint8_t>{code::kCompressor}) << "one group, once";
    const Compressor comp = CompressorAt(rig.bus->State().current, compressor_index::MicComp);
    EXPECT_EQ(comp.Threshold, -15);
    EXPECT_EQ(comp.RatioIndex, 2);

    // The scale ends at 22, so 23 is refused as a whole and not held to the limit.
    Type(mic, FaderField(kThreshold), "23");
    EXPECT_EQ(mic.faders[kThreshold].valueField.Text(), "-15") << "the current value back";
    // The flag from the first entry was lowered when its command went out, and the refused entry
    // must not raise it again.
    EXPECT_FALSE(mic.faders[kThreshold].changed);
    rig.Drain();
    EXPECT_EQ(rig.SentCodes().size(), 1u);
}

TEST(EqualizerPagesDevice, DraggingTheHpfMarkerMovesTheFaderAndSendsFilterZero) {
    EditorRig rig;
    rig.Connect();
    TForm2& mic = MicOf(rig);
    mic.RenderPage();  // the chart places its markers while painting
    // Without the filter's curve on the chart there would be no marker to take hold of, so the
    // test stops here.
    ASSERT_TRUE(mic.chart.showMask & CChart::kFirstFilterBit);
    // Copied before the drag, because the chart's own marker moves with it.
    const CChart::Marker h = mic.chart.filterSquares[0];

    DragMarker(mic, mic.chart, QPoint(h.x, h.y), 200, 0);

    const int index = mic.hpfFader().value;
    // The filter starts at index 0, which is shown as OFF, so a drag to the right has to raise the
    // index.
    EXPECT_GT(index, 0);
    EXPECT_EQ(FilterAt(rig.context.image(), filter_index::MicHpf).FreqIndex, index);
    EXPECT_EQ(mic.hpfFader().valueField.Text(), FormatHpfFreq(index));
    EXPECT_TRUE(mic.hpfFader().changed);
    // One tick is enough, because the drag changes a single filter record however far it goes.
    rig.Tick();
    EXPECT_EQ(rig.SentCodes(), std::vector<uint8_t>{code::kFilter});
    EXPECT_EQ(FilterAt(rig.bus->State().current, filter_index::MicHpf).FreqIndex, index);
}

TEST(EqualizerPagesDevice, ADeviceReadUpdatesTheHiddenPages) {
    EditorRig rig;
    rig.Connect();
    TForm2& mic = MicOf(rig);
    TForm7& music = MusicOf(rig);
    Wheel(mic, kMic.band(4).gainTrack, 7);
    Wheel(music, kMusic.band(1).gainTrack, -3);
    rig.Drain();
    // The editor forgets the edits; the device keeps them.
    ResetToDefaults(rig.context.image());
    rig.context.reloadAllPages();
    ASSERT_EQ(mic.bands[4].value, 0);

    // Waits for the whole transfer, so the checks below see the pages after the new image has
    // arrived.
    ASSERT_EQ(rig.link->ReadSlotAndWait(kSlotCurrent, kReadModeUser).status, TransferStatus::Ok);

    // The pages were not shown in this test, so the values below prove that loading does not
    // depend on visibility.
    ASSERT_FALSE(mic.isVisible());
    EXPECT_EQ(mic.bands[4].value, 7);
    EXPECT_EQ(mic.bands[4].valueField.Text(), FormatGain(7, rig.context.decimalSeparator()));
    EXPECT_EQ(music.bands[1].value, -3);
    // A flag raised by loading would make the scheduler send the values it had just read back to
    // the device.
    EXPECT_FALSE(AnyFlagRaised(mic) || AnyFlagRaised(music)) << "nothing echoed back";
}

// --- The pages' own rules, without a device ---------------------------------------------

class EqualizerPages : public ::testing::Test {
  protected:
    // Built first, since the references below point into it. No processor answers here, so these
    // tests look at the image, the controls and the flags.
    EditorRig rig{{}, false};
    TForm2& mic = MicOf(rig);
    TForm7& music = MusicOf(rig);
    ParameterImage& image = rig.context.image();

    // Turns a field position inside a compressor record into a byte position in the image, for the
    // Mic compressor.
    std::size_t At(std::size_t field) const { return offset::MicComp + field; }
};

TEST_F(EqualizerPages, DefaultsAsLoaded) {
    // The default threshold is also the top of its scale.
    EXPECT_EQ(mic.faders[kThreshold].valueField.Text(), "22");
    EXPECT_EQ(mic.faders[kAttack].valueField.Text(), FormatAttackTime(3));
    EXPECT_EQ(mic.faders[2].valueField.Text(), FormatReleaseTime(2));
    EXPECT_EQ(mic.faders[kRatio].valueField.Text(), FormatRatio(0));
    EXPECT_EQ(mic.hpfFader().valueField.Text(), "OFF");
    EXPECT_EQ(mic.bands[0].freqField.Text(), FormatFreqLabel(59));
    EXPECT_EQ(mic.bands[14].freqField.Text(), FormatFreqLabel(347));
    EXPECT_EQ(music.bands[6].freqField.Text(), FormatFreqLabel(275));
    EXPECT_FALSE(AnyFlagRaised(mic) || AnyFlagRaised(music));
}

TEST_F(EqualizerPages, StepFadersKeepBit7AndOutOfRangeValuesShowAtTheEndOfTheScale) {
    // 0x83 is bit 7 plus step 3, and the fader must show the 3 alone.
    image.bytes[At(compressor_rec::AttackIndex)] = 0x83;
    image.bytes[At(compressor_rec::RatioIndex)] = 0x8F;  // step 15: past the table
    WriteI16(image, At(compressor_rec::Threshold), 30);
    rig.context.reloadAllPages();

    EXPECT_EQ(mic.faders[kAttack].value, 3);
    EXPECT_EQ(mic.faders[kAttack].valueField.Text(), FormatAttackTime(3));
    // The ratio table ends at step 11, so step 15 is shown as 11 while the stored byte stays as it
    // is.
    EXPECT_EQ(mic.faders[kRatio].valueField.Text(), FormatRatio(11));
    EXPECT_EQ(mic.faders[kThreshold].valueField.Text(), "22");
    EXPECT_EQ(image.bytes[At(compressor_rec::RatioIndex)], 0x8F) << "nothing written back";
    EXPECT_FALSE(AnyFlagRaised(mic));

    Wheel(mic, FaderTrack(kAttack), 1);
    // Only the low bits move from 3 to 4; with bit 7 kept, the byte becomes 0x84.
    EXPECT_EQ(image.bytes[At(compressor_rec::AttackIndex)], 0x84);
    EXPECT_TRUE(mic.faders[kAttack].changed);
}

TEST_F(EqualizerPages, ReadOnlyCompressorFieldsIgnoreTyping) {
    // The attack, release and ratio faders show table texts, and their fields take no entry. The
    // threshold is left out because it can be typed.
    for (std::size_t fader : {std::size_t{1}, std::size_t{2}, kRatio}) {
        const ParameterImage before = image;
        // Copied into a string, so the comparison is with the text as it was before the typing.
        const std::string shown(mic.faders[fader].valueField.Text());
        Type(mic, FaderField(fader), "1");
        EXPECT_EQ(image, before) << "fader " << fader;
        EXPECT_EQ(mic.faders[fader].valueField.Text(), shown);
        EXPECT_FALSE(mic.faders[fader].changed);
    }
}

// Drags, arrow keys and typing reach the faders and the band controls of the Mic page.
TEST_F(EqualizerPages, DragKeysAndTypingReachFadersAndBands) {
    const layout::Rect ratio = FaderTrack(kRatio);
    // Pressed near the bottom of the track and released at its top, so the ratio has to rise from
    // step 0.
    mic.FormMouseDown(Qt::LeftButton, ratio.x + 5, ratio.bottom() - 5);
    mic.FormMouseMove(ratio.x + 5, ratio.y);
    mic.FormMouseUp(Qt::LeftButton, ratio.x + 5, ratio.y);
    const int dragged = image.bytes[At(compressor_rec::RatioIndex)];
    EXPECT_GT(dragged, 0);
    mic.FormKeyDown(kKeyUp);
    // The drag may already have reached the last step, 11, and then the arrow key must leave it
    // there.
    EXPECT_EQ(image.bytes[At(compressor_rec::RatioIndex)], std::min(dragged + 1, 11))
        << "the dragged fader stays selected for the arrow keys";

    // The click moves the selection to the band's frequency, and the arrow keys act on whatever is
    // selected.
    ClickAt(mic, kMic.band(6).freqField);
    mic.FormKeyDown(kKeyDown);
    mic.FormKeyDown(kKeyDown);
    EXPECT_EQ(Band(image, 6).FreqIndex, 201);
    EXPECT_EQ(image.bytes[At(compressor_rec::RatioIndex)], std::min(dragged + 1, 11))
        << "the click on the band deselected the fader";
    EXPECT_TRUE(mic.bands[6].changed);

    Type(mic, kMic.band(6).bandwidthField, "1");
    // The field shows the text of the stored step and not the typed "1", so it must match what the
    // index formats to.
    EXPECT_EQ(mic.bands[6].bandwidthField.Text(),
              FormatBandwidth(Band(image, 6).QIndex, rig.context.decimalSeparator()));
    // Bandwidth is compared in hundredths, so the typed 1 has to select the step worth 100.
    EXPECT_EQ(BandwidthHundredths(Band(image, 6).QIndex), 100);
}

TEST_F(EqualizerPages, HpfEntryTakesHertzAndKeepsTheRestOfTheFilter) {
    // Taken before the entry, since typing a frequency must leave the type and slope of the same
    // record unchanged.
    const Filter stored = FilterAt(image, filter_index::MicHpf);
    Type(mic, FaderField(TForm2::kHpfFader), "1000");
    const Filter now = FilterAt(image, filter_index::MicHpf);
    EXPECT_EQ(now.FreqIndex, kFreqIndex1kHz);
    EXPECT_EQ(now.FilterType, stored.FilterType);
    EXPECT_EQ(now.Slope, stored.Slope);
    EXPECT_EQ(mic.hpfFader().valueField.Text(), FormatHpfFreq(kFreqIndex1kHz));
    EXPECT_TRUE(mic.hpfFader().changed);
}

TEST_F(EqualizerPages, TheShowMaskFollowsTheBandSwitchesAndOnlyTheMicShowsItsHpf) {
    const std::size_t bandOn = EqualizerOf(Page::MicEq).offset + eq_band::BandOn;
    image.bytes[bandOn] = 0;  // band 1 bypassed
    mic.RenderPage();
    music.RenderPage();
    // Fifteen Mic bands fill bits 0 to 14, which is 0x7FFF; without band 1 the mask is 0x7FFE. The
    // seven Music bands give 0x7F.
    EXPECT_EQ(mic.chart.showMask, 0x7FFEu | CChart::kFirstFilterBit);
    EXPECT_EQ(music.chart.showMask, 0x7Fu) << "no filter curve on the Music chart";
}

TEST_F(EqualizerPages, AChartPressAwayFromTheMarkersIsTakenAndMovesNothing) {
    int moves = 0;
    // Replaces the real window move with a counter that reports success, so a press passed on to
    // the window can be seen without moving anything.
    music.mover().SetSystemMove([&] {
        ++moves;
        return true;
    });
    music.RenderPage();
    const ParameterImage before = image;
    // Bottom right of the plot: far below every band marker at 0 dB.
    const int x = music.chart.x + music.chart.w - 50, y = music.chart.y + music.chart.h - 10;
    music.FormMouseDown(Qt::LeftButton, x, y);
    music.FormMouseMove(x - 300, y - 100);
    music.FormMouseUp(Qt::LeftButton, x - 300, y - 100);
    // The chart must keep the press even though it hit no marker; otherwise dragging across the
    // plot would move the window.
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(music.chart.selectedBand, -1);
    EXPECT_EQ(music.chart.selectedFilter, -1);
    EXPECT_EQ(image, before);
    EXPECT_FALSE(AnyFlagRaised(music));

    // Also proves that the counter works, without which the zero above would mean little.
    Click(music, 300, 100);  // empty skin between the band buttons and the logo
    EXPECT_EQ(moves, 1) << "a press outside every control still moves the window";
}

// A held filter fills the chart under its curve; a new image or closing the page lets go
// of it, so the fill does not linger on the next image or the next visit.
TEST_F(EqualizerPages, AReloadOrClosingThePageClearsTheChartSelection) {
    // Each way of letting go is run through the same steps. The lambdas use the fixture's members,
    // so they act on the page under test.
    const std::function<void()> endings[] = {
        [&] { rig.context.reloadAllPages(); },
        [&] { ClickAt(mic, layout::rectAt(kMic.returnButton, layout::kFrameButtonSize)); },
    };
    for (const auto& end : endings) {
        // Painted anew in each round, because the first ending reloads the page and the marker
        // position is read from the chart afterwards.
        mic.RenderPage();
        const CChart::Marker h = mic.chart.filterSquares[0];
        // A press and release without movement is enough to select the filter, and the selection
        // outlasts the release.
        Click(mic, mic.chart.x + h.x, mic.chart.y + h.y);
        ASSERT_EQ(mic.chart.selectedFilter, 0);
        end();
        EXPECT_EQ(mic.chart.selectedFilter, -1);
        EXPECT_EQ(mic.chart.selectedBand, -1);
    }
}

TEST_F(EqualizerPages, ALowShelfDraggedOnTheChartStopsAt4kHz) {
    mic.RenderPage();
    // The limit depends on the band type, so the test is only meaningful while the first band is a
    // low shelf.
    ASSERT_EQ(Band(image, 0).BandType, kBandLowShelf);
    // The drag distance is computed from this marker as 900 - m.x, so it ends at chart position
    // 900 wherever the marker starts. The vertical distance is 0.
    const CChart::Marker m = mic.chart.bandDots[0];

    // To about 14 kHz, inside the plot (a drag beyond its right edge leaves the frequency).
    DragMarker(mic, mic.chart, QPoint(m.x, m.y), 900 - m.x, 0);

    EXPECT_EQ(Band(image, 0).FreqIndex, kLowShelfMaxIndex);
    EXPECT_EQ(mic.bands[0].freqField.Text(), FormatFreqLabel(kLowShelfMaxIndex));
    EXPECT_TRUE(mic.bands[0].changed);
    // Near the left edge the filter marker could be caught in place of the band's, and this flag
    // would show it.
    EXPECT_FALSE(mic.hpfFader().changed);
}

TEST_F(EqualizerPages, EqPassLeavesEverythingButTheGains) {
    // Odd bands get -10 dB and even bands stay at 0, so the button meets bands to clear and bands
    // to leave alone.
    for (std::size_t i = 0; i < TForm7::kBandCount; ++i)
        SetGain(image, Page::MusicEq, i, static_cast<int16_t>(i % 2 ? -100 : 0));
    // The band controls have to hold the new gains before the button is pressed, and loading them
    // raises no flag.
    rig.context.reloadAllPages();
    const ParameterImage before = image;
    const layout::Rect eqPass = layout::rectAt(kMusic.eqPassButton, layout::kEqPassButtonSize);
    ClickAt(music, eqPass);

    for (std::size_t i = 0; i < TForm7::kBandCount; ++i) {
        EXPECT_EQ(GainOf(image, Page::MusicEq, i), 0);
        // All gains end at 0, but only the odd bands had one to lose, so only they are marked for
        // sending.
        EXPECT_EQ(music.bands[i].changed, i % 2 == 1) << "band " << i;
        const std::size_t rec = EqualizerOf(Page::MusicEq).offset + eq_band::kSize * i;
        // Compares the record from the frequency to its end, which leaves out just the gain stored
        // before it.
        EXPECT_TRUE(std::equal(before.bytes.begin() + static_cast<long>(rec + eq_band::FreqIndex),
                               before.bytes.begin() + static_cast<long>(rec + eq_band::kSize),
                               image.bytes.begin() + static_cast<long>(rec + eq_band::FreqIndex)));
    }
    EXPECT_FALSE(AnyFlagRaised(mic)) << "the other page's bands stay";
}

TEST_F(EqualizerPages, ReturnButtonClosesThePage) {
    bool closed = false;
    QObject::connect(&mic, &PageFrame::pageClosed, [&] { closed = true; });
    // Shown first, so that the hidden state checked at the end is the work of the button.
    mic.show();
    ClickAt(mic, layout::rectAt(kMic.returnButton, layout::kFrameButtonSize));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(mic.isVisible());
}

// The logo belongs to the Music page only, and only with Logo = 1.
TEST(EqualizerPagesLogo, DrawnOnTheMusicPageOnlyWithLogoOne) {
    // The rectangle is the Music page's logo place and is used for the Mic page too, where the
    // same spot must not change.
    const QRect logo(QPoint(kMusic.logo.x, kMusic.logo.y),
                     QSize(layout::kLogoSize.w, layout::kLogoSize.h));
    // Renders the whole page and cuts out the logo's rectangle, so a difference elsewhere on the
    // page does not count.
    auto region = [&](ModulePageFrame& page) { return page.RenderPage().copy(logo); };
    // The third argument is the Logo setting. The two editors differ in nothing else, so a
    // differing picture can only come from the logo.
    EditorRig off({}, false, 0);
    EditorRig on({}, false, 1);
    EXPECT_NE(region(MusicOf(on)), region(MusicOf(off)));
    EXPECT_EQ(region(MicOf(on)), region(MicOf(off)));
}

}  // namespace
}  // namespace kdsp
