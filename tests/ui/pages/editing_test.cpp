// Editing safely, driven as a user drives the editor (mouse and keys on the pages) against
// the virtual processor: undo and redo send what they change once, the A/B switch sends
// only the differing fields, the title names the preset and marks it changed, the
// comparison with the device lists the edited field, and a dropped file is loaded.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "app/ab_compare.h"
#include "app/compare_view.h"
#include "app/edit_history.h"
#include "app/preset_actions.h"
#include "core/preset_file.h"
#include "device/virtual_bus.h"
#include "device/virtual_processor.h"
#include "editor_rig.h"
#include "page_gestures.h"
#include "protocol/command_codes.h"
#include "ui/controls/response_chart.h"
#include "ui/layout/page_layout.h"
#include "ui/pages/equalizer_pages.h"

namespace kdsp {
namespace {

namespace lmp = layout::main_page;
using test::Centre;
using test::EditorRig;

layout::Rect MasterTrack(std::size_t i) {
    return lmp::fader(lmp::kMasterFaders[i].faderX).track;
}
layout::Rect MuteButton(std::size_t i) {
    return layout::rectAt(lmp::kMuteButtons[i].origin, layout::kMuteButtonSize);
}
layout::Rect KnobAt(layout::Point p) {
    return layout::rectAt(p, layout::kKnobSize);
}
constexpr std::size_t kMasterEffect = 2;

// A press on the fader, a move of `pixels` upwards, a release: one gesture.
void DragUp(QWidget& page, const layout::Rect& track, int pixels) {
    const QPoint from = Centre(track);
    const QPoint to = from - QPoint(0, pixels);
    QTest::mousePress(&page, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, from - QPoint(0, pixels * step / 4),
                         page.mapToGlobal(from - QPoint(0, pixels * step / 4)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &move);
    }
    QTest::mouseRelease(&page, Qt::LeftButton, {}, to);
}

void Key(QWidget& page, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(&page, key, mods);
}

QAction* MenuItem(EditorRig& rig, const char* name) {
    return rig.context.presetMenu().findChild<QAction*>(QString::fromLatin1(name));
}

// The codes sent from now on.
struct SentAfter {
    explicit SentAfter(EditorRig& r) : rig(r), before(r.SentCodes().size()) {}
    std::vector<uint8_t> operator()() {
        rig.Drain();
        const std::vector<uint8_t> all = rig.SentCodes();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    EditorRig& rig;
    std::size_t before;
};

struct AnsweringCompareView final : CompareView {
    QStringList lines;
    CompareChoice answer = CompareChoice::Close;
    int shown = 0;
    CompareChoice show(const QStringList& l) override {
        lines = l;
        ++shown;
        return answer;
    }
};

TEST(Editing, DragThenUndoSendsTheOldValueOnceAndRedoTheNewOne) {
    EditorRig rig;
    rig.Connect();
    TForm1& page = rig.main();
    const uint8_t old = rig.context.image().bytes[offset::MaxVolumeEffect];
    DragUp(page, MasterTrack(kMasterEffect), 40);
    rig.Drain();
    const uint8_t dragged = rig.bus->State().current.bytes[offset::MaxVolumeEffect];
    ASSERT_NE(dragged, old);
    emit rig.context.presetMenu().aboutToShow();  // the menu names the step as it opens
    EXPECT_EQ(MenuItem(rig, "mUndo")->text(), "Undo Max volume effect");
    EXPECT_TRUE(MenuItem(rig, "mUndo")->isEnabled());
    EXPECT_FALSE(MenuItem(rig, "mRedo")->isEnabled());

    SentAfter undone(rig);
    Key(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone(), std::vector<uint8_t>{code::kMaxVolumeEffect});
    EXPECT_EQ(rig.bus->State().current.bytes[offset::MaxVolumeEffect], old);
    EXPECT_EQ(page.masterFader(kMasterEffect).value, old);  // the page shows it at once

    for (auto redoKey : {std::pair{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                         std::pair{Qt::Key_Y, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        SentAfter redone(rig);
        Key(page, redoKey.first, redoKey.second);
        EXPECT_EQ(redone(), std::vector<uint8_t>{code::kMaxVolumeEffect});
        EXPECT_EQ(rig.bus->State().current.bytes[offset::MaxVolumeEffect], dragged);
        Key(page, Qt::Key_Z, Qt::ControlModifier);
        rig.Drain();
    }
    // Nothing left to undo: the key sends nothing.
    SentAfter nothing(rig);
    Key(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(nothing().empty());
}

TEST(Editing, WheelBurstOnOneControlIsOneStepAndAnotherControlStartsTheNext) {
    EditorRig rig;
    rig.Connect();
    TForm1& page = rig.main();
    const ParameterImage start = rig.context.image();
    test::Wheel(page, KnobAt(lmp::kMusicInputKnob), 1);
    test::Wheel(page, KnobAt(lmp::kMusicInputKnob), 1);
    test::Wheel(page, KnobAt(lmp::kFbExKnob), 1);
    rig.Drain();
    const ParameterImage wheeled = rig.context.image();
    Key(page, Qt::Key_Z, Qt::ControlModifier);  // the FB-EX turn
    EXPECT_EQ(rig.context.image().bytes[offset::FbExLevel], start.bytes[offset::FbExLevel]);
    EXPECT_EQ(rig.context.image().bytes[offset::MusicInput], wheeled.bytes[offset::MusicInput]);
    Key(page, Qt::Key_Z, Qt::ControlModifier);  // both music input turns
    EXPECT_EQ(rig.context.image(), start);
}

TEST(Editing, AbSwitchSendsOnlyTheDifferingFieldsAndEditsStayOnTheirSide) {
    EditorRig rig;
    rig.Connect();
    TForm1& page = rig.main();
    const ParameterImage a = rig.context.image();
    MenuItem(rig, "mStoreA")->trigger();
    test::Wheel(page, KnobAt(lmp::kMusicInputKnob), 1);
    test::ClickAt(page, MuteButton(0));
    MenuItem(rig, "mStoreB")->trigger();
    rig.Drain();
    const ParameterImage b = rig.context.image();

    SentAfter toA(rig);
    Key(page, Qt::Key_F2);
    EXPECT_EQ(toA(), (std::vector<uint8_t>{code::kMusicInput, code::kOutputSwitches}));
    EXPECT_EQ(rig.context.image(), a);
    EXPECT_EQ(rig.bus->State().current.bytes[offset::OutputSwitches],
              a.bytes[offset::OutputSwitches]);

    // An edit while A shows belongs to A; switching back to B and again to A keeps it.
    DragUp(page, MasterTrack(kMasterEffect), 30);
    const ParameterImage editedA = rig.context.image();
    SentAfter toB(rig);
    Key(page, Qt::Key_F2);
    EXPECT_EQ(toB(), (std::vector<uint8_t>{code::kMaxVolumeEffect, code::kMusicInput,
                                           code::kOutputSwitches}));
    EXPECT_EQ(rig.context.image(), b);
    Key(page, Qt::Key_F2);
    EXPECT_EQ(rig.context.image(), editedA);
}

TEST(Editing, AbSidesSurviveARestart) {
    QTemporaryDir kept;
    ParameterImage b;
    {
        EditorRig rig;
        rig.context.ab().setFolder(kept.path());
        MenuItem(rig, "mStoreA")->trigger();
        test::Wheel(rig.main(), KnobAt(lmp::kMusicInputKnob), 1);
        MenuItem(rig, "mStoreB")->trigger();
        b = rig.context.image();
    }
    EditorRig rig;
    rig.context.ab().setFolder(kept.path());
    rig.context.ab().loadKept();
    ASSERT_TRUE(rig.context.ab().image(AbSide::B));
    EXPECT_EQ(*rig.context.ab().image(AbSide::B), b);
    Key(rig.main(), Qt::Key_F2);
    EXPECT_EQ(rig.context.image(), b);
}

TEST(Editing, TitleNamesTheLoadedFileAndMarksItOnceChanged) {
    EditorRig rig;
    rig.Connect();
    TForm1& page = rig.main();
    EXPECT_EQ(page.windowTitle(), "KDSP Editor");
    const QString file = rig.Path("live.aex");
    ParameterImage preset = DefaultImage();
    preset.bytes[offset::EchoLevel] = 9;
    ASSERT_TRUE(WritePresetFile(file.toStdString(), preset).ok);
    rig.dialogs.openAnswer = file;
    rig.prompter.answer = false;  // not sent to the device
    Key(page, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(rig.context.image(), preset);
    EXPECT_EQ(page.windowTitle(), QString::fromUtf8("live.aex \u2013 KDSP Editor"));

    test::ClickAt(page, MuteButton(2));
    EXPECT_EQ(page.windowTitle(), QString::fromUtf8("live.aex \u2022 \u2013 KDSP Editor"));
    // Back to what was loaded: no mark, and quitting asks nothing.
    Key(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.windowTitle(), QString::fromUtf8("live.aex \u2013 KDSP Editor"));
    const std::size_t asked = rig.prompter.questions.size();
    EXPECT_TRUE(rig.context.presets().ConfirmQuit());
    EXPECT_EQ(rig.prompter.questions.size(), asked);

    // Changed again: quitting asks to save, Yes writes the file and clears the mark.
    test::ClickAt(page, MuteButton(2));
    rig.prompter.answer = true;
    EXPECT_TRUE(rig.context.presets().ConfirmQuit());
    ASSERT_EQ(rig.prompter.questions.size(), asked + 1);
    EXPECT_EQ(rig.prompter.questions.back(), "Save changes to live.aex?");
    ParameterImage saved;
    ASSERT_EQ(ReadPresetFile(file.toStdString(), saved).status, PresetReadStatus::Loaded);
    EXPECT_EQ(saved, rig.context.image());
    EXPECT_EQ(page.windowTitle(), QString::fromUtf8("live.aex \u2013 KDSP Editor"));
}

TEST(Editing, CancelOnTheSaveQuestionKeepsTheChangesAndTheWindow) {
    EditorRig rig;
    TForm1& page = rig.main();
    const QString file = rig.Path("kept.aex");
    ASSERT_TRUE(WritePresetFile(file.toStdString(), DefaultImage()).ok);
    ASSERT_TRUE(rig.context.presets().LoadPresetFile(file, false));
    rig.program.ShowMainWindow();
    test::ClickAt(page, MuteButton(3));
    const ParameterImage changed = rig.context.image();

    rig.prompter.threeWay = Prompter::Answer::Cancel;
    EXPECT_FALSE(page.close());  // the window system's close
    EXPECT_TRUE(page.isVisible());
    // Loading another preset over the changes is cancelled as well, before any dialog.
    rig.dialogs.openAnswer = file;
    Key(page, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(rig.dialogs.asked.empty());
    EXPECT_EQ(rig.context.image(), changed);

    // No: the changes are dropped and the window closes; the file is untouched.
    rig.prompter.threeWay = Prompter::Answer::No;
    EXPECT_TRUE(page.close());
    // The last window closed asks the application to quit; that request is not this test's
    // to leave for the next one's event loop.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    ParameterImage onDisk;
    ASSERT_EQ(ReadPresetFile(file.toStdString(), onDisk).status, PresetReadStatus::Loaded);
    EXPECT_EQ(onDisk, DefaultImage());
}

// A connected editor whose comparison list answers from the test.
struct CompareRig {
    CompareRig() {
        rig.Connect();
        rig.context.setCompareView(&view);
    }
    EditorRig rig;
    AnsweringCompareView view;
    TForm1& page = rig.main();
};

TEST(Editing, CompareWithDeviceListsExactlyTheEditedFieldAndSendsMineOnRequest) {
    CompareRig c;
    auto& [rig, view, page] = c;
    test::ClickAt(page, MuteButton(0));  // not ticked out yet: the device still has the old byte
    const ParameterImage mine = rig.context.image();

    view.answer = CompareChoice::SendMine;
    SentAfter sent(rig);
    MenuItem(rig, "mCompare")->trigger();
    ASSERT_EQ(view.shown, 1);
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_TRUE(view.lines.front().startsWith("OutputSwitches: "))
        << view.lines.front().toStdString();
    EXPECT_EQ(rig.context.image(), mine);  // the live image stayed as it was
    EXPECT_EQ(sent(), std::vector<uint8_t>{code::kOutputSwitches});

    // The device now agrees: nothing listed.
    view.answer = CompareChoice::Close;
    MenuItem(rig, "mCompare")->trigger();
    EXPECT_TRUE(view.lines.isEmpty());
}

TEST(Editing, TakingTheDevicesSettingsIsAnUndoableStep) {
    CompareRig c;
    auto& [rig, view, page] = c;
    const ParameterImage device = rig.context.image();
    test::ClickAt(page, MuteButton(1));
    const ParameterImage mine = rig.context.image();
    view.answer = CompareChoice::TakeDevices;
    MenuItem(rig, "mCompare")->trigger();
    EXPECT_EQ(rig.context.image().bytes[offset::OutputSwitches],
              device.bytes[offset::OutputSwitches]);
    rig.Drain();  // the device keeps its own
    EXPECT_EQ(rig.bus->State().current.bytes[offset::OutputSwitches],
              device.bytes[offset::OutputSwitches]);
    Key(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.context.image(), mine);
}

TEST(Editing, DroppedPresetFileIsLoadedOnAnyPage) {
    EditorRig rig;
    const QString file = rig.Path("dropped.aex");
    ParameterImage preset = DefaultImage();
    preset.bytes[offset::ReverbTime] = 7;
    ASSERT_TRUE(WritePresetFile(file.toStdString(), preset).ok);
    ModulePageFrame& page = rig.module(Page::ReverbEffect);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&page, &drop);
    EXPECT_EQ(rig.context.image(), preset);
    EXPECT_EQ(rig.prompter.questions.back(), "Transfer data to device?");

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(rig.Path("notes.txt"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(&page, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST(Editing, EscapeClosesAModulePage) {
    EditorRig rig;
    ModulePageFrame& page = rig.module(Page::MicEq);
    QTimer::singleShot(0, &page, [&page] { QTest::keyClick(&page, Qt::Key_Escape); });
    QTimer guard;  // a page that ignores the key must not hang the test
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &page, [&page] { page.ClosePage(); });
    guard.start(3000);
    page.ShowModal();
    EXPECT_TRUE(guard.isActive());
    EXPECT_FALSE(page.isVisible());
}

// The faders and knobs of the main page that hold the arrow-key selection.
std::vector<std::size_t> SelectedControls(TForm1& page) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < page.faders.size(); ++i)
        if (page.faders[i].IsSelected()) out.push_back(i);
    for (std::size_t i = 0; i < page.knobs.size(); ++i)
        if (page.knobs[i].IsSelected()) out.push_back(100 + i);
    return out;
}

TEST(Editing, TabMovesTheSelectionInReadingOrderAndArrowsChangeTheSelectedControl) {
    EditorRig rig;
    TForm1& page = rig.main();
    Key(page, Qt::Key_Tab);
    const std::vector<std::size_t> first = SelectedControls(page);
    ASSERT_EQ(first.size(), 1u);
    Key(page, Qt::Key_Tab);
    const std::vector<std::size_t> second = SelectedControls(page);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
    Key(page, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(SelectedControls(page), first);
    // Shift+Tab from the first wraps round to the last, Tab from there back to the first.
    Key(page, Qt::Key_Tab, Qt::ShiftModifier);
    Key(page, Qt::Key_Tab);
    EXPECT_EQ(SelectedControls(page), first);

    // The knobs sit above the faders: the first in reading order is a knob.
    EXPECT_GE(first.front(), 100u);
    const ParameterImage before = rig.context.image();
    Key(page, Qt::Key_Up);
    Key(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.context.image(), before);  // the arrow changed something, undone
    EXPECT_FALSE(rig.context.history().canUndo());
    EXPECT_TRUE(rig.context.history().canRedo());
}

// The tooltip a page shows after the pointer rested at a design point.
QString ToolTipAt(PageFrame& page, QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, page.mapToGlobal(at));
    help.ignore();
    QApplication::sendEvent(&page, &help);
    return help.isAccepted() ? QToolTip::text() : QString();
}

TEST(Editing, ToolTipNamesTheControlsFieldWithItsValueAndUnit) {
    EditorRig rig;
    ParameterImage& image = rig.context.image();
    image.bytes[offset::MaxVolumeEffect] = 33;
    WriteI16(image, BandOffset(2) + eq_band::Gain, 78);
    rig.context.reloadAllPages();

    EXPECT_EQ(ToolTipAt(rig.main(), Centre(MasterTrack(kMasterEffect))),
              QString::fromUtf8("Max volume effect \u00b7 33"));
    auto& mic = dynamic_cast<TForm2&>(rig.module(Page::MicEq));
    const QString band = ToolTipAt(mic, Centre(layout::kMicEqualizerPage.band(2).gainTrack));
    EXPECT_TRUE(band.startsWith(QString::fromUtf8("Mic EQ band 3 \u00b7 Gain +7.8 dB \u00b7 ")))
        << band.toStdString();
    EXPECT_TRUE(band.contains(" oct")) << band.toStdString();
    // Empty background: nothing.
    EXPECT_TRUE(ToolTipAt(rig.main(), QPoint(2, 595)).isEmpty());
}

TEST(Editing, ChartDragShowsALiveReadoutAndIsOneStep) {
    EditorRig rig;
    auto& mic = dynamic_cast<TForm2&>(rig.module(Page::MicEq));
    mic.RenderPage();
    const ParameterImage before = rig.context.image();
    const CChart::Marker m = mic.chart.bandDots[4];
    const int x = mic.chart.x + m.x, y = mic.chart.y + m.y;
    mic.FormMouseDown(Qt::LeftButton, x, y);
    mic.FormMouseMove(x + 30, y - 20);
    EXPECT_TRUE(QToolTip::text().startsWith(QString::fromUtf8("Mic EQ band 5 \u00b7 Gain ")))
        << QToolTip::text().toStdString();
    const QString first = QToolTip::text();
    mic.FormMouseMove(x + 60, y - 40);
    EXPECT_NE(QToolTip::text(), first);  // follows the drag
    mic.FormMouseUp(Qt::LeftButton, x + 60, y - 40);

    ASSERT_NE(rig.context.image(), before);
    EXPECT_EQ(rig.context.history().steps().undoCount(), 1u);
    EXPECT_EQ(rig.context.history().undoText(), "Undo Mic EQ band 5");
    Key(mic, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.context.image(), before);
    EXPECT_EQ(mic.bands[4].value, Band(before, 4).Gain);  // the open page shows it
}

}  // namespace
}  // namespace kdsp
