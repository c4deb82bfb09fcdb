// The main page against the virtual processor: each kind of control reaches the device as
// its command, in the scheduler's order; and the page's own rules (bits, limits, entries).
#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>

#include "app/link_messages.h"
#include "core/parameter_image.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "device/virtual_processor.h"
#include "editor_rig.h"
#include "page_gestures.h"
#include "protocol/command_codes.h"
#include "ui/controls/control_input.h"
#include "ui/layout/page_layout.h"

namespace kdsp {
namespace {

namespace lmp = layout::main_page;
using test::Centre;
using test::Click;
using test::EditorRig;
using test::Type;
using test::Wheel;

// These helpers take their rectangles from the page's layout tables, so the gestures below follow
// a control when its place in the layout changes.
layout::Rect MixFaderTrack(std::size_t i) {
    return lmp::fader(lmp::kMixColumns[i].faderX).track;
}
layout::Rect MasterTrack(std::size_t i) {
    return lmp::fader(lmp::kMasterFaders[i].faderX).track;
}
layout::Rect SourceButton(std::size_t i) {
    return lmp::sourceButton(lmp::kMixColumns[i].sourceButtonX);
}
layout::Rect MuteButton(std::size_t i) {
    return layout::rectAt(lmp::kMuteButtons[i].origin, layout::kMuteButtonSize);
}
layout::Rect KnobAt(layout::Point p) {
    return layout::rectAt(p, layout::kKnobSize);
}

// Positions in lmp::kMixColumns. The same index picks the column's entry in page.faders and
// page.sourceButtons, so it has to stay in step with the offset::MixCenterEcho and
// offset::MixSurroundRev bytes checked with it.
constexpr std::size_t kCenEcho = 6, kSurroundRev = 11;
// Position in lmp::kDelayKnobs, paired below with offset::DelaySurroundR.
constexpr std::size_t kDelaySurroundR = 4;
// Positions in lmp::kMasterFaders, also valid for page.masterFader(). Index 1, between them, is
// the microphone master, written as a plain 1 in the tests.
constexpr std::size_t kMasterMusic = 0, kMasterEffect = 2;

// Eight edits, eight commands. kMixPair is expected twice because two mix columns far apart in the
// scan are edited: the first comes from the Surround Rev fader, the second from the Center Echo
// source button. An edit added here needs its code at its place in the scan, not at the place
// where it is made.
TEST(MainPageDevice, EveryKindOfControlIsSentAsItsCommandInScanOrder) {
    EditorRig rig;
    rig.Connect();
    TForm1& page = rig.main();
    // Edited in the reverse of the scan order: what goes out first is the scheduler's choice.
    Click(page, Centre(MuteButton(0)).x(), Centre(MuteButton(0)).y());
    Click(page, Centre(SourceButton(kCenEcho)).x(), Centre(SourceButton(kCenEcho)).y());
    Type(page, lmp::kMaxVolumeFields[1], "40");
    Wheel(page, KnobAt(lmp::kMusicInputKnob), 1);
    Wheel(page, KnobAt(lmp::kFbExKnob), 1);
    Type(page, lmp::delayKnob(lmp::kDelayKnobs[kDelaySurroundR].origin).field, "25");
    Wheel(page, MasterTrack(kMasterEffect), 1);
    Wheel(page, MixFaderTrack(kSurroundRev), -1);

    // Gestures only change the editor's data and raise changed flags; the commands leave on the
    // scheduler's ticks. The sent codes and the device state are therefore read only after
    // draining.
    rig.Drain();

    EXPECT_EQ(rig.SentCodes(),
              (std::vector<uint8_t>{code::kMixPair, code::kMaxVolumeEffect, code::kDelay,
                                    code::kFbExLevel, code::kMusicInput, code::kMicMaxVol,
                                    code::kMixPair, code::kOutputSwitches}));
    const VirtualState device = rig.bus->State();
    const ParameterImage& now = device.current;
    // One notch is one step, so this is 50 - 1, and the effect master below is 50 + 1. The delay
    // is entered as 25 and held as 25 * 1000. Both selectors go from 2 to 3, and muting output 0
    // sets bit 0.
    EXPECT_EQ(now.bytes[offset::MixSurroundRev], 49);
    EXPECT_EQ(now.bytes[offset::MaxVolumeEffect], 51);
    EXPECT_EQ(ReadU32(now, offset::DelaySurroundR), 25000u);
    EXPECT_EQ(now.bytes[offset::FbExLevel], 3);
    EXPECT_EQ(now.bytes[offset::MusicInput], 3);
    EXPECT_EQ(now.bytes[offset::MixCenterEcho], kMixSourceOffBit);  // level 0 kept, source off
    EXPECT_EQ(now.bytes[offset::OutputSwitches], 0x01);
    // The maximum volumes are kept apart from the parameter image, so the comparison of image
    // bytes below does not cover this value.
    EXPECT_EQ(device.maxVolumes.MicMaxVol, 40);
    // The device holds what the editor shows (its checksum aside, which edits do not keep).
    EXPECT_TRUE(std::equal(now.bytes.begin(), now.bytes.begin() + offset::Checksum,
                           rig.context.image().bytes.begin()));
}

// All the mutes share one byte, so two edits made before the scheduler runs fit in one command
// that carries the final byte.
TEST(MainPageDevice, TwoMuteClicksBeforeATickSendTheSwitchesOnce) {
    EditorRig rig;
    rig.Connect();
    TForm1& page = rig.main();
    Click(page, Centre(MuteButton(2)).x(), Centre(MuteButton(2)).y());
    Click(page, Centre(MuteButton(5)).x(), Centre(MuteButton(5)).y());

    rig.Drain();

    EXPECT_EQ(rig.SentCodes(), std::vector<uint8_t>{code::kOutputSwitches});
    // Bit i belongs to output i: 1 << 2 plus 1 << 5 gives 0b100100. A set bit means muted, while
    // the button's state is the other way round, false when muted.
    EXPECT_EQ(rig.bus->State().current.bytes[offset::OutputSwitches], 0b100100);
    EXPECT_FALSE(page.outputMutes[2].state) << "the muted picture";

    // The second click clears bit 2 alone; bit 5 has to survive, since the whole byte is sent
    // again.
    Click(page, Centre(MuteButton(2)).x(), Centre(MuteButton(2)).y());
    rig.Drain();
    EXPECT_EQ(rig.bus->State().current.bytes[offset::OutputSwitches], 0b100000);
    EXPECT_TRUE(page.outputMutes[2].state);
}

TEST(MainPageDevice, ShowsTheMaximumVolumesTheDeviceReports) {
    EditorRig rig;
    // Byte 0 is the music maximum and byte 1 the microphone maximum. Each has to reach both its
    // entry field and the limit of its master fader.
    const std::array<uint8_t, 3> payload{40, 33, 0};
    const std::vector<uint8_t> report = MakeInputReport(code::kMaxVolumesReply, payload);
    rig.link->ParseInput(report);
    TForm1& page = rig.main();
    EXPECT_EQ(page.maxVolumeFields[0].Text(), "40");
    EXPECT_EQ(page.maxVolumeFields[1].Text(), "33");
    EXPECT_EQ(page.masterFader(0).limit, 40);
    EXPECT_EQ(page.masterFader(1).limit, 33);
    // A raised flag would mark the reported value as an edit, and the scheduler would send it back
    // to the device.
    EXPECT_FALSE(page.maxVolumeFields[0].changed) << "not echoed back";
}

TEST(MainPageDevice, AReportArrivingWhileTheUserTypesAMaximumKeepsTheTyping) {
    EditorRig rig;
    TForm1& page = rig.main();
    const QPoint field = Centre(lmp::kMaxVolumeFields[0]);
    Click(page, field.x(), field.y());
    // The keys are sent one at a time, not through Type, because the report has to arrive between
    // two digits of an unfinished entry.
    page.FormKeyPress('4');
    const std::array<uint8_t, 3> payload{50, 33, 0};
    rig.link->ParseInput(MakeInputReport(code::kMaxVolumesReply, payload));
    // Had the report replaced the text with 50, this digit would not complete 40. The field in use
    // keeps its "4", while field 1 takes the reported 33.
    page.FormKeyPress('0');
    page.FormKeyPress(kCharEnter);

    EXPECT_EQ(rig.context.maxVolumes().MusicMaxVol, 40);
    EXPECT_EQ(page.maxVolumeFields[0].Text(), "40");
    EXPECT_EQ(page.masterFader(0).limit, 40);
    EXPECT_EQ(page.maxVolumeFields[1].Text(), "33") << "the field not being typed in";
}

TEST(MainPageDevice, AReportedMaximumAboveTheScaleStopsTheMasterAtTheScaleTop) {
    EditorRig rig;
    const std::array<uint8_t, 3> payload{200, 130, 0};
    rig.link->ParseInput(MakeInputReport(code::kMaxVolumesReply, payload));
    TForm1& page = rig.main();
    EXPECT_EQ(page.maxVolumeFields[0].Text(), "200") << "shown as reported";

    // 200 notches from any place on the scale aim at 200 or more, past both reported maxima. A
    // fader that trusted the report alone would stop at 200 or 130; stopping at 60 shows that the
    // scale's end also applies.
    Wheel(page, MasterTrack(0), 200);
    Wheel(page, MasterTrack(1), 200);
    EXPECT_EQ(page.masterFader(0).value, 60);
    EXPECT_EQ(rig.context.image().bytes[offset::MaxVolumeMusic], 60);
    EXPECT_EQ(page.masterFader(1).value, 60);
    EXPECT_EQ(rig.context.image().bytes[offset::MaxVolumeMic], 60);
}

// --- The page's rules, without a device ----------------------------------------------

class MainPage : public ::testing::Test {
  protected:
    // The rig has to be declared first, because the members after it are references into it. Its
    // second argument leaves out the virtual processor.
    EditorRig rig{{}, false};
    TForm1& page = rig.main();
    // Tests write to the image and to maxVolumes directly, which the controls do not notice. They
    // have to call page.ReloadFromImage() before they look at or move a control.
    ParameterImage& image = rig.context.image();
    MaxVolumes& maxVolumes = rig.context.maxVolumes();

    // Tells whether an edit is waiting to be sent. The page buttons and the menu button are not
    // looked at, as they stand for no parameter.
    bool AnyFlagRaised() const {
        // Generic because the arrays hold different control types that share only the member named
        // changed.
        auto raised = [](const auto& controls) {
            for (const auto& c : controls)
                if (c.changed) return true;
            return false;
        };
        return raised(page.faders) || raised(page.knobs) || raised(page.sourceButtons) ||
               raised(page.outputMutes) || raised(page.maxVolumeFields);
    }
};

TEST_F(MainPage, SourceButtonSwitchesBit7AndTheFaderKeepsIt) {
    image.bytes[offset::MixCenterEcho] = 50;
    page.ReloadFromImage();
    Click(page, Centre(SourceButton(kCenEcho)).x(), Centre(SourceButton(kCenEcho)).y());
    // Level 50 is 0x32, and with bit 7 set for "source off" it becomes 0xB2. The notch down then
    // gives 0x31 under the same bit, 0xB1, and the last click clears the bit and leaves 49.
    EXPECT_EQ(image.bytes[offset::MixCenterEcho], 0xB2);
    EXPECT_TRUE(page.sourceButtons[kCenEcho].changed);

    Wheel(page, MixFaderTrack(kCenEcho), -1);
    EXPECT_EQ(image.bytes[offset::MixCenterEcho], 0xB1);

    Click(page, Centre(SourceButton(kCenEcho)).x(), Centre(SourceButton(kCenEcho)).y());
    EXPECT_EQ(image.bytes[offset::MixCenterEcho], 49);
}

TEST_F(MainPage, DelayEntry) {
    const layout::Rect field = lmp::delayKnob(lmp::kDelayKnobs[0].origin).field;
    struct Case {
        std::string_view typed;
        uint32_t stored;
        std::string_view shown;
        bool flagged;
    };
    // The cases run in order on one page, and a refused entry expects the value left by the case
    // before it: 101 and -1 fall back to the 25000 stored by the first. Both ends of the range, 0
    // and 100, are accepted.
    const Case cases[] = {
        {"25", 25000, "25", true},
        {"101", 25000, "25", false},  // above the range: the old value
                                      // comes back
        {"-1", 25000, "25", false},
        {"100", 100000, "100", true},
        {"0", 0, "0", true},
    };
    for (const Case& c : cases) {
        // Accepting an entry raises the flag and nothing here sends it, so without this reset the
        // first case's flag would still be up when the refused entries are checked.
        page.knobs[0].changed = false;
        Type(page, field, c.typed);
        EXPECT_EQ(ReadU32(image, offset::DelayMainL), c.stored) << c.typed;
        EXPECT_EQ(page.knobs[0].valueField.Text(), c.shown) << c.typed;
        EXPECT_EQ(page.knobs[0].changed, c.flagged) << c.typed;
    }
    // The display drops the remainder: 12999 / 1000 shows 12, not a rounded 13.
    WriteU32(image, offset::DelayMainL, 12999);
    page.ReloadFromImage();
    EXPECT_EQ(page.knobs[0].value, 12);
    EXPECT_EQ(page.knobs[0].valueField.Text(), "12");
}

TEST_F(MainPage, MaxVolumeEntryStopsTheMasterFader) {
    Type(page, lmp::kMaxVolumeFields[0], "40");
    EXPECT_EQ(maxVolumes.MusicMaxVol, 40);
    EXPECT_TRUE(page.maxVolumeFields[0].changed);

    // 30 notches from 30 would reach 60, the end of the scale, so stopping at 40 can only come
    // from the typed limit.
    Wheel(page, MasterTrack(kMasterMusic), 30);  // from the default 30 far up
    EXPECT_EQ(page.masterFader(kMasterMusic).value, 40);
    EXPECT_EQ(image.bytes[offset::MaxVolumeMusic], 40);
}

// Lowering the limit must not change the volume by itself, so neither the fader nor its byte moves
// on entry. The limit is applied at the next movement: one notch up from 50 asks for 51 and lands
// on 40, so even an upward notch lowers the value.
TEST_F(MainPage, MasterFaderAboveANewLimitStaysUntilMoved) {
    image.bytes[offset::MaxVolumeMusic] = 50;
    page.ReloadFromImage();
    Type(page, lmp::kMaxVolumeFields[0], "40");
    EXPECT_EQ(page.masterFader(kMasterMusic).value, 50);
    EXPECT_EQ(image.bytes[offset::MaxVolumeMusic], 50);

    Wheel(page, MasterTrack(kMasterMusic), 1);
    EXPECT_EQ(page.masterFader(kMasterMusic).value, 40);
}

TEST_F(MainPage, MaxVolumeEntryOutOfRangeChangesNothing) {
    // 61 is one above the scale's end and -1 one below its start. A refused entry restores the
    // default 55 in the field, so the second round starts from the same state as the first.
    for (std::string_view typed : {"61", "-1"}) {
        Type(page, lmp::kMaxVolumeFields[1], typed);
        EXPECT_EQ(maxVolumes.MicMaxVol, 55) << typed;
        EXPECT_EQ(page.maxVolumeFields[1].Text(), "55") << typed;
        EXPECT_FALSE(page.maxVolumeFields[1].changed) << typed;
    }
    EXPECT_EQ(page.masterFader(1).limit, 55);
}

TEST_F(MainPage, SelectorKnobsStopAtTheirLastLabel) {
    // Ten notches from the default 2 would give 12; the knob stops at 4, its last label. The
    // labels span -150 to 150 degrees, so the last one stands at 150 and value 0 at -150.
    Wheel(page, KnobAt(lmp::kMusicInputKnob), 10);
    EXPECT_EQ(image.bytes[offset::MusicInput], 4) << "OPT";
    EXPECT_DOUBLE_EQ(page.selectorKnob(1).AngleDegrees(), 150.0);
    EXPECT_TRUE(page.selectorKnob(1).changed);

    image.bytes[offset::FbExLevel] = 0;
    page.ReloadFromImage();
    EXPECT_DOUBLE_EQ(page.selectorKnob(0).AngleDegrees(), -150.0) << "OFF";
    Wheel(page, KnobAt(lmp::kFbExKnob), 1);
    EXPECT_EQ(image.bytes[offset::FbExLevel], 1);
}

// Loading is not editing: a flag raised here would send the values just loaded back out as
// commands.
TEST_F(MainPage, ReloadShowsTheImageAndRaisesNoFlag) {
    image.bytes[offset::OutputSwitches] = 0b000010;
    image.bytes[offset::MixMainMic] = 0x80 | 20;
    // Bit 7 is not part of the level, so the fader has to show 77. That is also above 60, where
    // the music and microphone masters end; the effect master has a longer scale.
    image.bytes[offset::MaxVolumeEffect] = 0x80 | 77;
    maxVolumes.MusicMaxVol = 33;
    page.ReloadFromImage();

    EXPECT_FALSE(AnyFlagRaised());
    for (std::size_t i = 0; i < page.outputMutes.size(); ++i)
        EXPECT_EQ(page.outputMutes[i].state, i != 1) << i;
    EXPECT_FALSE(page.sourceButtons[1].state);
    EXPECT_EQ(page.faders[1].value, 20);
    EXPECT_EQ(page.masterFader(kMasterEffect).value, 77);
    EXPECT_EQ(page.maxVolumeFields[0].Text(), "33");
    EXPECT_EQ(page.masterFader(kMasterMusic).limit, 33);
}

// Other tests count their notches from these values, for example 30 for the music master and 2 for
// the selectors, so a changed default alters their expected numbers too.
TEST_F(MainPage, DefaultsAsLoaded) {
    EXPECT_EQ(page.selectorKnob(1).value, 2) << "DVD";
    EXPECT_EQ(page.selectorKnob(0).value, 2);
    EXPECT_EQ(page.masterFader(0).value, 30);
    EXPECT_EQ(page.masterFader(1).value, 30);
    EXPECT_EQ(page.masterFader(2).value, 50);
    EXPECT_EQ(page.faders[0].value, 50);
    EXPECT_EQ(page.faders[kCenEcho].value, 0);
    EXPECT_EQ(page.faders[13].value, 0) << "Sub Mic";
    for (const CImgBut& b : page.sourceButtons) EXPECT_TRUE(b.state);
}

TEST_F(MainPage, PageButtonsOpenTheirPagesModally) {
    // In the order of lmp::kPageButtons, whose index the loop uses for both; a button added there
    // needs its page here.
    const Page expected[] = {Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
                             Page::SubOutput,  Page::MusicEq,      Page::MicEq,
                             Page::EchoEffect, Page::ReverbEffect};
    const ParameterImage before = image;
    for (std::size_t i = 0; i < lmp::kPageButtons.size(); ++i) {
        ModulePageFrame& module = rig.module(expected[i]);
        bool wasShownModally = false;
        // The click below does not return until the module page is closed, because a modal page
        // runs its own event loop. The check and the click on the return button are therefore
        // queued beforehand and run inside that loop; without them the test would hang.
        QTimer::singleShot(0, &module, [&] {
            wasShownModally = module.ShownModally() && module.isVisible();
            Click(module, module.returnButton.x + 2, module.returnButton.y + 2);
        });
        const QPoint at =
            Centre(layout::rectAt(lmp::kPageButtons[i].origin, layout::kPageButtonSize));
        Click(page, at.x(), at.y());
        EXPECT_TRUE(wasShownModally) << i;
        EXPECT_FALSE(module.isVisible()) << i;
        EXPECT_TRUE(page.pageButtons[i].state) << "released picture again";
    }
    EXPECT_EQ(image, before);
    EXPECT_FALSE(AnyFlagRaised());
}

// Unlike a page button, this click returns while the menu is still open, so the menu can be
// examined directly and has to be hidden at the end.
TEST_F(MainPage, MenuButtonOpensThePresetMenuBelowIt) {
    const QPoint at = Centre(layout::rectAt(lmp::kMenuButton, layout::kMenuButtonSize));
    Click(page, at.x(), at.y());
    QMenu& menu = rig.context.presetMenu();
    EXPECT_TRUE(menu.isVisible());
    // The test screen is narrower than the page, so the menu may be pushed left to fit.
    const QPoint wanted = page.mapToGlobal(QPoint(lmp::kMenuButton.x, lmp::kMenuButton.y + 30));
    EXPECT_EQ(menu.pos().y(), wanted.y());
    EXPECT_LE(menu.pos().x(), wanted.x());
    EXPECT_TRUE(page.menuButton.state) << "released picture";
    menu.hide();
}

TEST_F(MainPage, MinimiseMinimisesAndCloseEndsTheProgram) {
    page.show();
    const QPoint minimise = Centre(layout::rectAt(lmp::kMinimiseButton, layout::kFrameButtonSize));
    Click(page, minimise.x(), minimise.y());
    EXPECT_TRUE(page.isMinimized());
    page.showNormal();

    const QPoint close = Centre(layout::rectAt(lmp::kCloseButton, layout::kFrameButtonSize));
    // Quitting has no effect before exec() is running, so the click is queued to happen inside the
    // loop. Exit code 0 then means that the close button ended it, and 1 that the timer gave up.
    QTimer::singleShot(0, &page, [&] { Click(page, close.x(), close.y()); });
    // Ends the loop when close did nothing. It belongs to this test: a timer left running
    // would tell the application to quit in the middle of a later test's nested loop.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(3000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Quitting closes every window, and the last one closed posts one more quit request. The
    // program ends there; this process goes on, and that request would end the event loop of
    // the next test that runs one.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
}

TEST_F(MainPage, PressOnEmptySpaceMovesTheWindowOnlyWithTheLeftButton) {
    int moves = 0;
    // Replaces the real window move with a counter. The count runs through the whole test: 0 after
    // the right button, 1 after the left, and still 1 after the press on a mute button.
    page.mover().SetSystemMove([&] {
        ++moves;
        return true;
    });
    page.FormMouseDown(Qt::RightButton, 640, 40);
    page.FormMouseUp(Qt::RightButton, 640, 40);
    EXPECT_EQ(moves, 0);
    Click(page, 640, 40);
    EXPECT_EQ(moves, 1);
    Click(page, Centre(MuteButton(0)).x(), Centre(MuteButton(0)).y());
    EXPECT_EQ(moves, 1) << "a press on a control does not move the window";
}

// Lit pixels of the line under the Link State frame, in the whole page as drawn.
int LitPixelsUnderLinkFrame(TForm1& page, QColor* brightest = nullptr) {
    // Drawn at scale 1.0, so layout coordinates are pixel coordinates in the image.
    const QImage shot = page.RenderPage(1.0);
    // QRect's bottom() and right() are the last row and column inside it, top + h - 1 and left + w
    // - 1, which is why the loops run with <=.
    const QRect line(lmp::kLinkStateLine.x, lmp::kLinkStateLine.y, lmp::kLinkStateLine.w,
                     lmp::kLinkStateLine.h);
    int lit = 0;
    int best = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.lightness() > 110) ++lit;
            // The colour is written only when a pixel is brighter than those before it, so on an
            // all-black line the caller's colour stays as it was.
            if (brightest && c.lightness() > best) {
                best = c.lightness();
                *brightest = c;
            }
        }
    return lit;
}

// Without a usable processor the page says why in words under the link picture, and a press
// on the Link State frame tells it again with what to do; with one it says nothing.
TEST(MainPageLink, SaysWhyNoProcessorIsInUseAndExplainsOnAPress) {
    const layout::Rect frame = lmp::kLinkStateFrame;
    {
        EditorRig rig({}, /*withProcessor=*/false);
        EXPECT_GT(LitPixelsUnderLinkFrame(rig.main()), 40) << "no line printed";
        // This press is near the lower left corner and the last one near the top edge, so the
        // frame has to answer well away from its centre.
        Click(rig.main(), frame.x + 5, frame.y + frame.h - 5);
        ASSERT_EQ(rig.prompter.messages.size(), 1u);
        EXPECT_EQ(rig.prompter.messages[0], msg::LinkStateDetails(msg::LinkState::NoProcessor, ""));
    }
    {
        EditorRig rig;
        rig.Connect();
        EXPECT_EQ(LitPixelsUnderLinkFrame(rig.main()), 0);
        // Connecting may have left messages of its own; after clearing, what is found can only
        // come from the press.
        rig.prompter.messages.clear();
        Click(rig.main(), frame.x + 5, frame.y + frame.h - 5);
        EXPECT_TRUE(rig.prompter.messages.empty());

        // Replugged where it cannot be opened: the link tells it once; the page keeps saying
        // it, in the warning colour, and a press repeats the link's text with the fix.
        rig.bus->SetOpenable(false);
        rig.bus->PlugOtherDevice(true);
        ASSERT_EQ(rig.link->State(), msg::LinkState::NotAccessible);
        rig.prompter.messages.clear();
        QColor brightest;
        EXPECT_GT(LitPixelsUnderLinkFrame(rig.main(), &brightest), 40);
        // White and grey have equal red and blue, so a lead of more than 60 for red is found only
        // in a clearly warm colour.
        EXPECT_GT(brightest.red(), brightest.blue() + 60) << "not told as a warning";
        Click(rig.main(), frame.x + frame.w / 2, frame.y + 5);
        ASSERT_EQ(rig.prompter.messages.size(), 1u);
        EXPECT_EQ(rig.prompter.messages[0],
                  msg::LinkStateDetails(msg::LinkState::NotAccessible,
                                        msg::CannotOpenDevice(rig.link->AccessProblem())));
        // The comparison above builds its text with the same functions as the page, so it would
        // not notice if the advice went missing from them. This looks for a word of the advice
        // itself.
        EXPECT_NE(rig.prompter.messages[0].find("udev"), std::string::npos);
    }
}

}  // namespace
}  // namespace kdsp
