// The Echo and Reverb Effect pages against the virtual processor: each kind of control
// reaches the device as its command, in the scheduler's order; the Echo page's delay pairs
// keep their second sides in the image; reloads show the image and raise nothing.
#include "ui/pages/effect_pages.h"

#include <gtest/gtest.h>

#include "core/parameter_image.h"
#include "core/value_scales.h"
#include "device/virtual_bus.h"
#include "device/virtual_processor.h"
#include "editor_rig.h"
#include "protocol/command_codes.h"
#include "ui/controls/control_input.h"
#include "ui/layout/page_layout.h"

namespace kdsp {
namespace {

using layout::FaderKind;
using test::EditorRig;

// Integer division rounds an odd size down, which still lands inside the rectangle.
QPoint Centre(const layout::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Returns a reference into the layout's own fader list, so the layout must outlive it. A kind that
// the page does not have throws, which fails the test at the lookup instead of sending a gesture
// to a wrong place.
const layout::FaderPlace& PlaceOf(const layout::ModulePage& page, FaderKind kind) {
    for (const layout::FaderPlace& f : page.faders)
        if (f.kind == kind) return f;
    throw std::invalid_argument("no such fader");
}

// The pages are driven as the user drives them: wheel notches over a fader's track, or a
// click into its value field, the typed text and Enter.
struct PageDriver {
    // The layout must be the one that belongs to the page: the coordinates come from it, while the
    // events go to the page.
    EffectPage& page;
    const layout::ModulePage& layout;

    void Wheel(const layout::Rect& r, int notches) {
        // The wheel handler takes a global position, unlike the mouse handlers, which take page
        // coordinates. All notches go out as one event with a multiplied delta, and a negative
        // count turns the wheel down.
        page.FormMouseWheel(notches * kWheelNotch, page.mapToGlobal(Centre(r)));
    }
    void WheelFader(FaderKind kind, int notches) {
        Wheel(PlaceOf(layout, kind).rects().track, notches);
    }
    void TypeInto(const layout::Rect& field, std::string_view text) {
        // The click has to come first because it puts the field into entry; the characters then
        // arrive one at a time, as from a keyboard, and Enter closes the entry. The page may
        // refuse a character or the whole text, so callers check the resulting value.
        test::Click(page, Centre(field).x(), Centre(field).y());
        for (char c : text) page.FormKeyPress(c);
        page.FormKeyPress(kCharEnter);
    }
    void Type(FaderKind kind, std::string_view text) {
        TypeInto(PlaceOf(layout, kind).rects().field, text);
    }
};

TForm8& EchoOf(EditorRig& rig) {
    // The cast is unchecked and relies on the rig holding a TForm8 under this page id.
    return static_cast<TForm8&>(rig.module(Page::EchoEffect));
}
TForm9& ReverbOf(EditorRig& rig) {
    return static_cast<TForm9&>(rig.module(Page::ReverbEffect));
}

// Looks at the changed flags, which mark the edits still waiting to be sent. The bands and the
// faders are separate lists, and one raised flag in either is enough.
bool AnyFlagRaised(const EffectPage& page) {
    for (const CImgEQ& b : page.bands)
        if (b.changed) return true;
    for (const CImgRoll& f : page.faders())
        if (f.changed) return true;
    return false;
}

// --- Against the processor -----------------------------------------------------------

TEST(EffectPagesDevice, EveryEchoControlIsSentAsItsCommandInScanOrder) {
    EditorRig rig;
    rig.Connect();
    PageDriver echo{EchoOf(rig), layout::kEchoEffectPage};
    // Edited in the reverse of the scan order: what goes out first is the scheduler's choice.
    echo.Type(FaderKind::PreDelayOffset, "-7");
    echo.Type(FaderKind::DelayOffset, "50");
    // The delay edits below come after the offset entries, so each must carry an offset that is
    // already set; the last two checks of this test depend on that.
    echo.Type(FaderKind::PreDelay, "20");
    echo.WheelFader(FaderKind::EchoRepeat, -2);
    echo.Type(FaderKind::EchoDelay, "250");
    echo.WheelFader(FaderKind::EchoLevel, 1);
    echo.WheelFader(FaderKind::LpfFrequency, -1);
    echo.Type(FaderKind::HpfFrequency, "100");
    // Band indexes on a page count from 0, so band(1) is the second echo band. Thirty notches from
    // 0 give a stored gain of 30, one unit per notch.
    echo.Wheel(layout::kEchoEffectPage.band(1).gainTrack, 30);

    rig.Drain();

    EXPECT_EQ(rig.SentCodes(),
              (std::vector<uint8_t>{code::kEqBand, code::kFilter, code::kFilter, code::kEchoLevel,
                                    code::kEchoDelay, code::kEchoRepeat, code::kEchoPreDelay,
                                    code::kEchoDelayLR, code::kEchoPreDelayLR}));
    // The state is kept in a local so that the reference taken from it below stays valid.
    const VirtualState device = rig.bus->State();
    const ParameterImage& now = device.current;
    EXPECT_EQ(Band(now, 23).Gain, 30) << "echo band 2 is band number 23";
    // One notch up from the default of 45; the repeat below goes two notches down, from 45 to 43.
    EXPECT_EQ(now.bytes[offset::EchoLevel], 46);
    EXPECT_EQ(ReadU16(now, offset::EchoDelay), 250);
    EXPECT_EQ(now.bytes[offset::EchoRepeat], 43);
    EXPECT_EQ(ReadU16(now, offset::EchoPreDelay), 20);
    // The offsets are read from separate members of the device state, not from its parameter
    // image.
    EXPECT_EQ(device.echoDelayLR, 50);
    EXPECT_EQ(device.echoPreDelayLR, -7);
    // Filter numbers 1 and 2: the device wrote the two echo filter records.
    const Filter hpf = FilterAt(now, filter_index::EchoHpf);
    const Filter lpf = FilterAt(now, filter_index::EchoLpf);
    EXPECT_EQ(hpf.FreqIndex, HzToFreqIndex(100.0f));
    // One notch down from the default index 347.
    EXPECT_EQ(lpf.FreqIndex, 346);
    // Type and slope are never edited here and travel as stored.
    const Filter defaultLpf = FilterAt(DefaultImage(), filter_index::EchoLpf);
    EXPECT_EQ(lpf.FilterType, defaultLpf.FilterType);
    EXPECT_EQ(lpf.Slope, defaultLpf.Slope);
    EXPECT_EQ(lpf.FilterReserved5, defaultLpf.FilterReserved5);
    // The second sides are image fields only; the editor's image holds them.
    EXPECT_EQ(ReadU16(rig.context.image(), offset::EchoDelayB), 200);
    // The pre-delay pair has a base difference of 5: the offset entry gave 0 + 5 + 7 = 12, and the
    // pre-delay entry then gave 20 + 5 + 7 = 32.
    EXPECT_EQ(ReadU16(rig.context.image(), offset::EchoPreDelayB), 32);
}

TEST(EffectPagesDevice, EveryReverbControlIsSentAsItsCommandInScanOrder) {
    EditorRig rig;
    rig.Connect();
    PageDriver reverb{ReverbOf(rig), layout::kReverbEffectPage};
    // Again edited in an order unlike the scan order, with the band first, then the low-pass
    // before the high-pass, and the level last. The expected list therefore cannot come from the
    // order of the edits.
    reverb.Wheel(layout::kReverbEffectPage.band(2).gainTrack, -5);
    reverb.Type(FaderKind::LpfFrequency, "8000");
    reverb.WheelFader(FaderKind::HpfFrequency, 3);
    reverb.Type(FaderKind::ReverbPreDelay, "99");
    reverb.WheelFader(FaderKind::ReverbTime, 1);
    reverb.Type(FaderKind::ReverbLevel, "80");

    rig.Drain();

    EXPECT_EQ(rig.SentCodes(),
              (std::vector<uint8_t>{code::kEqBand, code::kFilter, code::kFilter, code::kReverbLevel,
                                    code::kReverbTime, code::kReverbPreDelay}));
    const ParameterImage now = rig.bus->State().current;
    // Reverb bands start at number 25, so page index 2 is 25 + 2 = 27.
    EXPECT_EQ(Band(now, 27).Gain, -5) << "reverb band 3 is band number 27";
    EXPECT_EQ(now.bytes[offset::ReverbLevel], 80);
    // One notch up from the default of 68.
    EXPECT_EQ(now.bytes[offset::ReverbTime], 69);
    EXPECT_EQ(ReadU16(now, offset::ReverbPreDelay), 99);
    EXPECT_EQ(FilterAt(now, filter_index::ReverbHpf).FreqIndex, 3);
    EXPECT_EQ(FilterAt(now, filter_index::ReverbLpf).FreqIndex, HzToFreqIndex(8000.0f));
    EXPECT_EQ(now.bytes[offset::EchoLevel], DefaultImage().bytes[offset::EchoLevel])
        << "the echo is not touched";
}

// The second side follows in the image but is never sent on its own.
TEST(EffectPagesDevice, MovingEchoDelaySendsTheDelayOnlyAndKeepsTheSecondSide) {
    EditorRig rig;
    rig.Connect();
    TForm8& page = EchoOf(rig);
    PageDriver echo{page, layout::kEchoEffectPage};
    // Sets up a pair that differs: with the delay at 196 the second side becomes 186. Draining
    // here gets the offset's own command out of the way before the delay is moved.
    echo.Type(FaderKind::DelayOffset, "10");
    rig.Drain();
    ASSERT_EQ(rig.SentCodes(), std::vector<uint8_t>{code::kEchoDelayLR});

    echo.WheelFader(FaderKind::EchoDelay, 4);
    rig.Drain();

    // SentCodes counts from Connect and is not reset by a drain, so the first command is still at
    // the front. The single code after it shows that the change of the second side caused no
    // command.
    EXPECT_EQ(rig.SentCodes(), (std::vector<uint8_t>{code::kEchoDelayLR, code::kEchoDelay}));
    EXPECT_EQ(ReadU16(rig.context.image(), offset::EchoDelay), 200);
    // Four notches take the delay from 196 to 200, and the offset of 10 is kept: 200 - 10 = 190.
    EXPECT_EQ(ReadU16(rig.context.image(), offset::EchoDelayB), 190);
    EXPECT_EQ(rig.bus->State().echoDelayLR, 10);
}

// The filter record travels whole: a type and slope the page never edits go out as stored.
TEST(EffectPagesDevice, DraggingTheLowPassMarkerMovesItsFaderAndSendsFilter2) {
    EditorRig rig;
    rig.Connect();
    TForm8& page = EchoOf(rig);
    ParameterImage& image = rig.context.image();
    const std::size_t lpf = FilterOffset(filter_index::EchoLpf);
    // Type and slope are written straight into the image, which raises no flag. They can reach the
    // device only as part of the record that the drag sends.
    image.bytes[lpf + filter_rec::FilterType] = kFilterBessel;
    image.bytes[lpf + filter_rec::Slope] = 2;
    // The page does not watch the image, so a direct write needs a reload before the controls and
    // the chart work from it.
    rig.context.reloadAllPages();
    (void)page.RenderPage();  // places the markers
    // Index 1 is the low-pass marker. It is copied so that the start point stays fixed while the
    // drag moves the real one.
    const CChart::Marker marker = page.chart.filterSquares[1];
    // Marker positions are relative to the chart, and the mouse handlers want page coordinates.
    const int x = page.chart.x + marker.x, y = page.chart.y + marker.y;

    page.FormMouseDown(Qt::LeftButton, x, y);
    // Left lowers the frequency. The downward part is there to show that vertical movement leaves
    // type and slope alone.
    page.FormMouseMove(x - 120, y + 40);
    page.FormMouseUp(Qt::LeftButton, x - 120, y + 40);

    const int index = ReadU16(image, lpf);
    // The default index is 347, so anything below it proves that the marker moved.
    EXPECT_LT(index, 347);
    CImgRoll& fader = page.fader(FaderKind::LpfFrequency);
    // The chart and the fader edit the same record, so the fader's value and its text must follow
    // the drag without a reload.
    EXPECT_EQ(fader.value, index);
    EXPECT_EQ(fader.valueField.Text(), FormatLpfFreq(index));
    rig.Drain();
    EXPECT_EQ(rig.SentCodes(), std::vector<uint8_t>{code::kFilter});
    const Filter sent = FilterAt(rig.bus->State().current, filter_index::EchoLpf);
    EXPECT_EQ(sent.FreqIndex, index);
    EXPECT_EQ(sent.FilterType, kFilterBessel);
    EXPECT_EQ(sent.Slope, 2);
    // The high-pass record is the neighbour that a wrong filter number would have overwritten.
    EXPECT_EQ(FilterAt(rig.bus->State().current, filter_index::EchoHpf),
              FilterAt(image, filter_index::EchoHpf));
}

TEST(EffectPagesDevice, EqPassOnTheReverbPageFlattensTheReverbBandsOnly) {
    EditorRig rig;
    rig.Connect();
    ParameterImage& image = rig.context.image();
    // The gain is the first field of a band record, so the band's offset alone addresses it.
    WriteI16(image, BandOffset(22), 60);   // echo band 1
    WriteI16(image, BandOffset(25), -30);  // reverb band 1
    WriteI16(image, BandOffset(27), 120);  // reverb band 3
    // Loads the three gains into the band controls without raising their flags, so whatever is
    // sent later comes from the button.
    rig.context.reloadAllPages();
    TForm9& page = ReverbOf(rig);
    const QPoint button =
        Centre(layout::rectAt(layout::kReverbEffectPage.eqPassButton, layout::kEqPassButtonSize));
    test::Click(page, button.x(), button.y());
    rig.Drain();

    // Two commands for three bands: 25 and 27 had a gain to clear, while 26 was already at 0 and
    // is not sent.
    EXPECT_EQ(rig.SentCodes(), (std::vector<uint8_t>{code::kEqBand, code::kEqBand}));
    const ParameterImage now = rig.bus->State().current;
    for (std::size_t band = 25; band <= 27; ++band) EXPECT_EQ(Band(now, band).Gain, 0);
    // Checked in the editor's image, because the 60 was written there directly and has not been
    // sent to the device.
    EXPECT_EQ(Band(image, 22).Gain, 60) << "the echo keeps its bands";
    EXPECT_EQ(page.bands[2].valueField.Text(), FormatGain(0, '.'));
}

// --- Painting -----------------------------------------------------------------------

// Both filter curves are always shown; a bypassed band is not.
TEST(EffectPagesPaint, TheChartShowsTheActiveBandsAndBothFilters) {
    EditorRig rig{{}, false};
    // Band number 23 is the second echo band, which is bit 1 of the chart's mask.
    rig.context.image().bytes[BandOffset(23) + eq_band::BandOn] = 0;
    rig.context.reloadAllPages();
    TForm8& echo = EchoOf(rig);
    TForm9& reverb = ReverbOf(rig);
    (void)echo.RenderPage();
    (void)reverb.RenderPage();
    const uint32_t filters = CChart::kFirstFilterBit | CChart::kSecondFilterBit;
    // Bits 0 and 2 remain for the echo bands, while the reverb page keeps its three.
    EXPECT_EQ(echo.chart.showMask, 0b101u | filters);
    EXPECT_EQ(reverb.chart.showMask, 0b111u | filters);
}

// --- The Echo page's delay pairs -----------------------------------------------------

class EchoPairs : public ::testing::Test {
  protected:
    // Members are built in this order, and the references below point into the rig, so it has to
    // stay first.
    EditorRig rig{{}, false};
    TForm8& page = EchoOf(rig);
    ParameterImage& image = rig.context.image();
    PageDriver echo{page, layout::kEchoEffectPage};
};

// The second side is the value minus the offset, held to 0 to 300 for the delay. For the pre-delay
// it is the value plus 5 minus the offset, held to 0 to 100. A reload works the other way and
// derives the offset from the stored pair, so an offset that was held comes back smaller.
TEST_F(EchoPairs, TheSecondSideFollowsEitherFaderAndIsHeldInItsRange) {
    struct Case {
        const char* what;
        std::size_t value, second;  // the pair's image fields
        int storedValue, storedSecond;
        FaderKind typedInto;
        std::string_view typed;
        int expectSecond;
        int expectOffsetAfterReload;
    };
    constexpr FaderKind kDelay = FaderKind::EchoDelay, kDelayLR = FaderKind::DelayOffset;
    constexpr FaderKind kPre = FaderKind::PreDelay, kPreLR = FaderKind::PreDelayOffset;
    constexpr std::size_t D = offset::EchoDelay, DB = offset::EchoDelayB;
    constexpr std::size_t P = offset::EchoPreDelay, PB = offset::EchoPreDelayB;
    // Worked rows: "held at 300" gives 250 + 99 = 349, stored as 300, and reloads as 250 - 300 =
    // -50. "pre-delay held at 0" gives 10 + 5 - 50 = -35, stored as 0, and reloads as 10 + 5 - 0 =
    // 15. "the value moves past the top" starts with offset -50, so 300 + 50 is held at 300 and
    // the offset is lost.
    const Case cases[] = {
        {"offset 50", D, DB, 196, 196, kDelayLR, "50", 146, 50},
        {"offset -99", D, DB, 196, 196, kDelayLR, "-99", 295, -99},
        {"held at 300", D, DB, 250, 250, kDelayLR, "-99", 300, -50},
        {"held at 0", D, DB, 20, 20, kDelayLR, "50", 0, 20},
        {"the value moves, the offset stays", D, DB, 196, 186, kDelay, "200", 190, 10},
        {"the value moves past the top", D, DB, 250, 300, kDelay, "300", 300, 0},
        {"pre-delay offset 0", P, PB, 0, 0, kPreLR, "0", 5, 0},
        {"pre-delay offset 5", P, PB, 0, 5, kPreLR, "5", 0, 5},
        {"pre-delay held at 100", P, PB, 100, 100, kPreLR, "-99", 100, 5},
        {"pre-delay held at 0", P, PB, 10, 15, kPreLR, "50", 0, 15},
        {"pre-delay moves, the offset stays", P, PB, 0, 5, kPre, "40", 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigns through the reference into the context's own image, so each case starts from
        // defaults and not from the previous case.
        image = DefaultImage();
        WriteU16(image, c.value, static_cast<uint16_t>(c.storedValue));
        WriteU16(image, c.second, static_cast<uint16_t>(c.storedSecond));
        rig.context.reloadAllPages();

        echo.Type(c.typedInto, c.typed);

        EXPECT_EQ(ReadU16(image, c.second), c.expectSecond);
        EXPECT_TRUE(page.fader(c.typedInto).changed);
        const bool offsetTyped = c.typedInto == kDelayLR || c.typedInto == kPreLR;
        if (offsetTyped) {
            EXPECT_EQ(ReadU16(image, c.value), c.storedValue) << "the offset is not stored";
            EXPECT_EQ(page.fader(c.typedInto).valueField.Text(), c.typed)
                << "the fader shows the offset the user set, held or not";
        }
        rig.context.reloadAllPages();
        // Chosen by the pair and not by the fader typed into, because the cases that move the
        // value must have their offset checked too.
        const FaderKind offsetFader = c.value == D ? kDelayLR : kPreLR;
        EXPECT_EQ(page.fader(offsetFader).value, c.expectOffsetAfterReload);
        // Lowered by hand, since no tick runs here to send the edit. A flag left up would satisfy
        // the check of the next case that uses the same fader.
        page.fader(c.typedInto).changed = false;
    }
}

TEST_F(EchoPairs, OffsetEntryTakesThreeCharactersWithinItsRange) {
    struct Case {
        std::string_view typed;
        int value;
        std::string_view shown;
    };
    const Case cases[] = {
        {"-99", -99, "-99"},
        {"-100", -10, "-10"},  // the fourth character is not taken
        {"100", 7, "7"},       // out of range: the current value comes back
        {"abc", 7, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        // Puts a known value in first, so that a refused entry has something other than the
        // default 0 to come back to.
        echo.Type(FaderKind::DelayOffset, "7");
        echo.Type(FaderKind::DelayOffset, c.typed);
        EXPECT_EQ(page.fader(FaderKind::DelayOffset).value, c.value);
        EXPECT_EQ(page.fader(FaderKind::DelayOffset).valueField.Text(), c.shown);
        // The image must agree with the value kept: 196 + 10 = 206 after "-100" is cut to "-10",
        // and 196 - 7 = 189 after a refusal.
        EXPECT_EQ(ReadU16(image, offset::EchoDelayB), 196 - c.value);
    }
}

TEST_F(EchoPairs, TheWheelStopsTheOffsetAtItsEnds) {
    // More notches than the range holds, so the value has to stop at the end and not wrap or be
    // refused.
    echo.WheelFader(FaderKind::DelayOffset, -150);
    EXPECT_EQ(page.fader(FaderKind::DelayOffset).value, -99);
    EXPECT_EQ(ReadU16(image, offset::EchoDelayB), 295);
    echo.WheelFader(FaderKind::PreDelayOffset, 150);
    EXPECT_EQ(page.fader(FaderKind::PreDelayOffset).value, 99);
    // 0 + 5 - 99 is below zero, so the second side is held at 0 while the fader still reaches 99.
    EXPECT_EQ(ReadU16(image, offset::EchoPreDelayB), 0);
}

// --- Loading ------------------------------------------------------------------------

TEST(EffectPagesLoad, TheDefaultImageLoadsAsItsValues) {
    EditorRig rig{{}, false};
    TForm8& echo = EchoOf(rig);
    TForm9& reverb = ReverbOf(rig);
    struct Case {
        EffectPage& page;
        FaderKind kind;
        int value;
    };
    const Case cases[] = {
        {echo, FaderKind::EchoLevel, 45},        {echo, FaderKind::EchoDelay, 196},
        {echo, FaderKind::EchoRepeat, 45},       {echo, FaderKind::PreDelay, 0},
        {echo, FaderKind::DelayOffset, 0},       {echo, FaderKind::PreDelayOffset, 0},
        {echo, FaderKind::HpfFrequency, 0},      {echo, FaderKind::LpfFrequency, 347},
        {reverb, FaderKind::ReverbLevel, 20},    {reverb, FaderKind::ReverbTime, 68},
        {reverb, FaderKind::ReverbPreDelay, 30}, {reverb, FaderKind::HpfFrequency, 0},
        {reverb, FaderKind::LpfFrequency, 347},
    };
    for (const Case& c : cases) {
        // The kind is traced as its number, which identifies the failing row within the page.
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(c.page.fader(c.kind).value, c.value);
    }
    // Index 0 of the high-pass is shown as a word and not as a frequency.
    EXPECT_EQ(echo.fader(FaderKind::HpfFrequency).valueField.Text(), "OFF");
    EXPECT_EQ(echo.fader(FaderKind::EchoDelay).valueField.Text(), "196");
}

// Bit 7 of the level and time bytes is kept; the faders edit bits 0 to 6.
TEST(EffectPagesLoad, SevenBitFadersKeepBit7) {
    EditorRig rig{{}, false};
    ParameterImage& image = rig.context.image();
    struct Case {
        Page form;
        FaderKind kind;
        std::size_t field;
    };
    const Case cases[] = {
        {Page::EchoEffect, FaderKind::EchoLevel, offset::EchoLevel},
        {Page::EchoEffect, FaderKind::EchoRepeat, offset::EchoRepeat},
        {Page::ReverbEffect, FaderKind::ReverbLevel, offset::ReverbLevel},
        {Page::ReverbEffect, FaderKind::ReverbTime, offset::ReverbTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto& page = static_cast<EffectPage&>(rig.module(c.form));
        // 0xAD is bit 7 plus 45, so the fader must show 45. One notch up gives 46, and with bit 7
        // put back the byte is 0xAE.
        image.bytes[c.field] = 0xAD;
        rig.context.reloadAllPages();
        EXPECT_EQ(page.fader(c.kind).value, 45);
        // Uses the page's own layout, so the same loop serves the echo and the reverb rows.
        PageDriver{page, page.layout()}.WheelFader(c.kind, 1);
        EXPECT_EQ(image.bytes[c.field], 0xAE);
    }
}

// What a file or a device image may hold beyond the faders' ranges is shown at the end of
// the range and left in the image as it is.
TEST(EffectPagesLoad, AReloadShowsTheImageAndRaisesNothing) {
    // This test needs a connected device: without one, the empty list at the end would prove
    // nothing about the reload.
    EditorRig rig;
    rig.Connect();
    TForm8& echo = EchoOf(rig);
    TForm9& reverb = ReverbOf(rig);
    ParameterImage& image = rig.context.image();
    image.bytes[offset::EchoLevel] = 0xFF;  // 127 in bits 0 to 6
    WriteU16(image, offset::EchoDelay, 40);
    WriteU16(image, offset::EchoDelayB, 300);  // offset -260
    WriteU16(image, offset::EchoPreDelay, 90);
    WriteU16(image, offset::EchoPreDelayB, 30);  // offset 65
    WriteU16(image, offset::ReverbPreDelay, 7);
    WriteU16(image, FilterOffset(filter_index::ReverbLpf), 500);
    // A full copy taken before the reload, for comparing every byte afterwards.
    const ParameterImage loaded = image;

    rig.context.reloadAllPages();

    EXPECT_EQ(echo.fader(FaderKind::EchoLevel).value, 80);
    EXPECT_EQ(echo.fader(FaderKind::EchoDelay).value, 40);
    // The pair gives 40 - 300 = -260, shown at the lower end of the offset range.
    EXPECT_EQ(echo.fader(FaderKind::DelayOffset).value, -99);
    // 90 + 5 - 30 = 65, which is within range and shown unchanged.
    EXPECT_EQ(echo.fader(FaderKind::PreDelayOffset).value, 65);
    EXPECT_EQ(echo.fader(FaderKind::PreDelayOffset).valueField.Text(), "65");
    EXPECT_EQ(reverb.fader(FaderKind::ReverbPreDelay).value, 7);
    // 359 is the last step of the frequency scale; the default of 347 is not its end.
    EXPECT_EQ(reverb.fader(FaderKind::LpfFrequency).value, 359);
    EXPECT_FALSE(AnyFlagRaised(echo));
    EXPECT_FALSE(AnyFlagRaised(reverb));
    EXPECT_EQ(image, loaded) << "nothing is written back";
    rig.Drain();
    EXPECT_TRUE(rig.SentCodes().empty());
}

}  // namespace
}  // namespace kdsp
