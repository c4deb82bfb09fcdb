/*
 * Checks how a page routes input to its controls, draws them and moves its window. TestPage puts
 * its controls in one list per kind of event, and a press goes through its whole list, so controls
 * that missed it can deselect and commit typed text. Some tests call the Form functions directly,
 * while others send Qt events to a shown window and so cover the way from an event to those calls
 * too. Pictures come from a test skin that is filled before the page is built. The module page
 * tests add two more buttons and run the modal display.
 */
#include "ui/controls/page_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "control_test_support.h"
#include "ui/controls/control_input.h"
#include "ui/controls/entry_bindings.h"
#include "ui/controls/img_edit.h"
#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {
namespace {

constexpr int kBackground = 9000;
constexpr int kButtonPicture = 9001;
constexpr int kCapPicture = 9002;
constexpr int kFieldPicture = 9003;
constexpr int kKnobPicture = 9004;
constexpr int kClosePicture = 9005;

// Its grey of 40 differs from the picture colours and stays above the limit of 20 that marks
// version text in the last test.
const QColor kBackgroundColour(40, 40, 40);

// A small page laid out like the main page: toggles, a close button, a fader, a delay knob
// with its field and a stand-alone field, each list in the main page's order.
class TestPage : public PageFrame {
  public:
    std::array<CImgBut, 2> toggles;
    CImgBut close;
    CImgRoll fader;
    CImgKonb knob;
    CImgEdit maxVolume;
    int bound = 0;
    int renders = 0;
    int reloads = 0;
    int closes = 0;
    int maxVolumeCommits = 0;

    explicit TestPage(const PageShared& shared) : PageFrame(shared, kBackground) {
        for (int i = 0; i < 2; ++i) {
            CImgBut& t = toggles[i];
            t.mode = ButtonMode::Toggle;
            t.state = true;
            t.pictureOn = shared.Picture(kButtonPicture);
            // The picture is set before the button is placed. No size is given here, and the
            // render test finds the toggle at 30 x 30, the size of its picture.
            t.PlaceAt(20 + 40 * i, 20);
            // Only marks that the action ran, so a test can tell the press, which flips state,
            // from the release, which runs this.
            t.action = [](CImgBut& b, void*) { b.changed = true; };
        }
        close.pictureOn = close.pictureOff = shared.Picture(kClosePicture);
        close.PlaceAt(170, 4);
        close.action = [this](CImgBut&, void*) { ++closes; };

        fader.x = 20;
        fader.y = 80;
        fader.w = 20;
        fader.h = 100;
        fader.max = fader.limit = 50;
        fader.pictureOn = fader.pictureOff = shared.Picture(kCapPicture);
        fader.valueField.x = 13;
        fader.valueField.y = 60;
        fader.valueField.w = 32;
        fader.valueField.h = 18;
        fader.valueField.font = &shared.fonts->value;
        fader.formatCallback = IntegerFormat();
        // bound plays the part of the stored setting: this handler writes it and ReloadControls
        // reads it back.
        fader.changeCallback = [this](CImgRoll& f) { bound = f.value; };
        BindIntegerEntry(fader, 0, 50);

        knob.x = 100;
        knob.y = 80;
        knob.w = knob.h = 32;
        knob.pictureNormal = knob.pictureSelected = shared.Picture(kKnobPicture);
        knob.showValue = true;
        knob.valueField.x = 96;
        knob.valueField.y = 120;
        knob.valueField.w = 32;
        knob.valueField.h = 18;
        knob.valueField.maxLength = 3;
        knob.formatCallback = IntegerFormat();
        knob.changeCallback = [](CImgKonb&) {};
        BindIntegerEntry(knob, 0, 100);

        maxVolume.x = 150;
        maxVolume.y = 120;
        maxVolume.w = 32;
        maxVolume.h = 18;
        maxVolume.pictureOn = maxVolume.pictureOff = shared.Picture(kFieldPicture);
        maxVolume.fieldUser = &maxVolumeCommits;
        // fieldUser arrives as the untyped user pointer. It has to point to an int that lives as
        // long as the field, here a member of the same page.
        maxVolume.fieldCommit = [](CImgEdit&, void* user, EditText&) {
            ++*static_cast<int*>(user);
        };

        // A control gets only the kinds of event whose lists it is in: maxVolume takes typing but
        // no wheel or arrow keys, and the toggles take no keys at all. The order counts within
        // each list, and the press list differs from the paint list: maxVolume is painted second
        // but hears a press last.
        PageOrder& o = order();
        o.paint.Add(close).Add(maxVolume).Add(toggles).Add(fader).Add(knob);
        o.press.AddReleasedAfterPress(close).Add(toggles).Add(fader).Add(knob).Add(maxVolume);
        o.release.Add(close).Add(toggles).Add(fader).Add(knob);
        o.move.Add(fader).Add(knob);
        o.wheel.Add(fader).Add(knob);
        o.keyDown.Add(fader).Add(knob);
        o.keyPress.Add(fader).Add(knob).Add(maxVolume);
    }

  protected:
    void ReloadControls() override {
        ++reloads;
        fader.value = bound;
        fader.UpdateText();
    }
    void BeforePaintControls() override { ++renders; }
};

struct PageFixture : ::testing::Test {
    test::StandInSkin skin;
    std::unique_ptr<TestPage> page;
    int systemMoves = 0;

    void SetUp() override {
        skin.Add(kBackground, 200, 150, kBackgroundColour);
        skin.Add(kButtonPicture, 30, 30, Qt::red);
        skin.Add(kCapPicture, 20, 40, Qt::green);
        skin.Add(kFieldPicture, 32, 18, Qt::blue);
        skin.Add(kKnobPicture, 32, 32, Qt::yellow);
        skin.Add(kClosePicture, 25, 23, Qt::magenta);
        // Built last, because the constructor fetches the control pictures that the lines above
        // add.
        page = std::make_unique<TestPage>(skin.shared);
    }
    void ShowAt(QPoint where) {
        page->show();
        page->move(where);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // Returning false tells the mover that the window system declined, which makes it move the
    // window by hand; the count shows how often it asked.
    void RefuseSystemMove() {
        page->mover().SetSystemMove([this] {
            ++systemMoves;
            return false;
        });
    }
    // The screen point is worked out from where the window is now, so after a hand move the same
    // local point means another place on the screen. sendEvent delivers at once, so a test can
    // check the result on the next line.
    void SendMouse(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(local), QPointF(page->mapToGlobal(local)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(page.get(), &event);
    }
    void Click(QPoint at) {
        page->FormMouseDown(Qt::LeftButton, at.x(), at.y());
        page->FormMouseUp(Qt::LeftButton, at.x(), at.y());
    }
};

TEST_F(PageFixture, ClientSizeComesFromTheBackgroundAndTheWindowIsBorderless) {
    EXPECT_EQ(page->size(), QSize(200, 150));
    EXPECT_TRUE(page->windowFlags() & Qt::FramelessWindowHint);
    test::StandInSkin bare;
    TestPage noBackground(bare.shared);
    EXPECT_EQ(noBackground.size(), QSize(999, 600)) << "the standard page size as fallback";
}

// The backgrounds are the largest pictures: a page takes its size from the skin's table and
// asks for the picture itself only when it first paints.
TEST_F(PageFixture, ThePageAsksForItsBackgroundOnlyWhenItPaints) {
    std::vector<int> asked;
    PageShared lazy = skin.shared;
    lazy.picture = [&](int number) {
        asked.push_back(number);
        return skin.shared.Picture(number);
    };
    // The table says 180 x 120 while the picture is 200 x 150, so the size check shows which of
    // the two the page used.
    lazy.pictureSize = [](int number) { return number == kBackground ? QSize(180, 120) : QSize(); };
    TestPage lazyPage(lazy);
    EXPECT_EQ(lazyPage.size(), QSize(180, 120));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), kBackground), 0);
    lazyPage.RenderPage();
    EXPECT_GE(std::count(asked.begin(), asked.end(), kBackground), 1);
}

TEST_F(PageFixture, APressReachesEveryControlSoMissedOnesDropTheirSelection) {
    page->FormMouseDown(Qt::LeftButton, 30, 120);  // fader track
    EXPECT_TRUE(page->fader.selected());
    page->FormMouseUp(Qt::LeftButton, 30, 120);

    page->FormMouseDown(Qt::LeftButton, 110, 90);  // knob
    EXPECT_FALSE(page->fader.selected());
    EXPECT_TRUE(page->knob.selected);
    page->FormMouseUp(Qt::LeftButton, 110, 90);

    page->FormMouseDown(Qt::LeftButton, 100, 125);  // the knob's field
    page->FormKeyPress('4');
    page->FormKeyPress('2');
    EXPECT_FALSE(page->knob.selected);
    EXPECT_EQ(page->knob.value, 0) << "not committed yet";

    RefuseSystemMove();
    // (190, 145) is clear of every control, the nearest being the stand-alone field that ends at
    // (182, 138). The knob's field still hears the press through the list, and 42 lies within its
    // entry range of 0 to 100, so it becomes the value.
    page->FormMouseDown(Qt::LeftButton, 190, 145);  // empty space
    EXPECT_EQ(page->knob.value, 42) << "the press elsewhere committed the typing";
    EXPECT_FALSE(page->knob.valueField.selected());
    EXPECT_EQ(systemMoves, 1) << "nobody took the press";

    // The last control in the press order still hears a press the first one took.
    page->FormMouseDown(Qt::LeftButton, 160, 125);
    page->FormKeyPress('9');
    page->FormMouseDown(Qt::LeftButton, 25, 25);  // a toggle, first in the order
    EXPECT_FALSE(page->maxVolume.selected());
    EXPECT_EQ(page->maxVolumeCommits, 1);
}

TEST_F(PageFixture, ToggleActionsRunAtTheReleaseWhereverItIs) {
    page->FormMouseDown(Qt::LeftButton, 65, 25);
    EXPECT_FALSE(page->toggles[1].state);
    EXPECT_FALSE(page->toggles[1].changed);
    page->FormMouseUp(Qt::LeftButton, 199, 149);
    EXPECT_TRUE(page->toggles[1].changed);
    EXPECT_FALSE(page->toggles[0].changed);
}

TEST_F(PageFixture, ASinglePictureButtonFiresOnEveryClick) {
    for (int i = 0; i < 3; ++i) Click({180, 10});
    EXPECT_EQ(page->closes, 3);
}

TEST_F(PageFixture, WheelStepsTheControlUnderThePointerAndDeselectsTheRest) {
    ShowAt({300, 200});
    page->fader.value = 20;
    page->knob.selected = true;
    const auto wheel = [&](int delta, QPoint at) {
        // The wheel handler takes a screen position, unlike the press and release handlers, so the
        // window has to be placed first.
        page->FormMouseWheel(delta, page->mapToGlobal(at));
    };
    wheel(60, {30, 120});
    EXPECT_EQ(page->fader.value, 20) << "half a notch makes no step";
    EXPECT_TRUE(page->fader.selected());
    EXPECT_FALSE(page->knob.selected);
    wheel(-240, {30, 120});
    EXPECT_EQ(page->fader.value, 18);
    EXPECT_EQ(page->bound, 18);
    wheel(120, {190, 10});  // empty space
    EXPECT_FALSE(page->fader.selected());
    EXPECT_FALSE(page->knob.selected);
    EXPECT_EQ(page->fader.value, 18);
}

TEST_F(PageFixture, SplitNotchesOfAFineWheelAddUpToWholeSteps) {
    ShowAt({300, 200});
    page->fader.value = 20;
    const auto wheel = [&](int delta) {
        const QPoint at(30, 120);
        QWheelEvent event(QPointF(at), QPointF(page->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.get(), &event);
        return page->fader.value;
    };
    EXPECT_EQ(wheel(120), 21) << "a standard notch";
    // A notch is 120: the page holds back 40 and then 80, and steps when the third event makes
    // 120.
    EXPECT_EQ(wheel(40), 21);
    EXPECT_EQ(wheel(40), 21);
    EXPECT_EQ(wheel(40), 22) << "three thirds of a notch";
    EXPECT_EQ(wheel(60), 22);
    // The 60 held from the event before is dropped, not cancelled against this -60. That is why
    // the next -60 completes -120 and steps down to 21; with a plain sum the total would be only
    // -60 and the value would stay 22.
    EXPECT_EQ(wheel(-60), 22) << "turning back drops the unfinished notch";
    EXPECT_EQ(wheel(-60), 21);
    EXPECT_EQ(wheel(-240), 19);
}

TEST_F(PageFixture, SidewaysAndGestureMarkerWheelEventsAreNoTurn) {
    ShowAt({300, 200});
    page->fader.value = 20;
    page->knob.selected = true;
    const QPoint at(30, 120);  // over the fader
    struct Case {
        const char* what;
        QPoint angle;
        Qt::ScrollPhase phase;
    };
    // All three have no vertical part. Passing them on as a turn of 0 would still select the
    // fader, store its value and deselect the knob, since a wheel event over a control does so
    // even without a step.
    const Case cases[] = {
        {"sideways swipe", {120, 0}, Qt::ScrollUpdate},
        {"gesture begins", {0, 0}, Qt::ScrollBegin},
        {"gesture ends", {0, 0}, Qt::ScrollEnd},
    };
    for (const Case& c : cases) {
        QWheelEvent event(QPointF(at), QPointF(page->mapToGlobal(at)), QPoint(), c.angle,
                          Qt::NoButton, Qt::NoModifier, c.phase, false);
        QApplication::sendEvent(page.get(), &event);
        EXPECT_FALSE(page->fader.selected()) << c.what;
        EXPECT_FALSE(page->fader.changed) << c.what;
        EXPECT_TRUE(page->knob.selected) << c.what << ": the selection stays where it was";
    }
}

TEST_F(PageFixture, KeyboardEventsReachTheSelectedControls) {
    ShowAt({100, 100});
    page->fader.value = 10;
    page->FormMouseDown(Qt::LeftButton, 30, 120);
    page->FormMouseUp(Qt::LeftButton, 30, 120);
    QTest::keyClick(page.get(), Qt::Key_Up);
    QTest::keyClick(page.get(), Qt::Key_Up);
    QTest::keyClick(page.get(), Qt::Key_Down);
    EXPECT_EQ(page->fader.value, 11);

    page->FormMouseDown(Qt::LeftButton, 20, 65);  // fader field
    // The x is refused, so the field holds 39; Backspace leaves 3, the 5 makes 35 and Return
    // commits it. The 11 shown before the press is replaced, not extended.
    QTest::keyClicks(page.get(), "3x9");
    QTest::keyClick(page.get(), Qt::Key_Backspace);
    QTest::keyClick(page.get(), Qt::Key_5);
    QTest::keyClick(page.get(), Qt::Key_Return);
    EXPECT_EQ(page->fader.value, 35);
    EXPECT_EQ(page->bound, 35);
    EXPECT_EQ(page->fader.valueField.Text(), "35");
}

// Records the region of every paint event of the window.
class PaintLog final : public QObject {
  public:
    std::vector<QRegion> paints;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.push_back(static_cast<QPaintEvent*>(event)->region());
        // False lets the event go on to the window, which would otherwise never paint.
        return false;
    }
};

// An input event repaints the places it changed and nothing when it changed nothing; what
// the window shows afterwards is what a whole composition draws.
TEST_F(PageFixture, AnEventRepaintsOnlyWhatItChanged) {
    ShowAt({100, 100});
    PaintLog log;
    page->installEventFilter(&log);
    const QRect faderPlace = QRect(13, 60, 32, 120);  // field and track
    struct Step {
        const char* what;
        std::function<void()> run;
        int paints;
        QRect within;  // where the one paint stays
    };
    // The steps build on each other: the arrow key needs the fader selected by the press before
    // it, and the toggle press also deselects the fader, so its one paint may span both places.
    // The right button selects the fader as the left one does, and on empty space it does not
    // start a window move.
    const Step steps[] = {
        {"move without a button",
         [&] {
             SendMouse(QEvent::MouseMove, {5, 5}, Qt::NoButton, {});
         },
         0,
         {}},
        {"right press on empty space",
         [&] { page->FormMouseDown(Qt::RightButton, 190, 145); },
         0,
         {}},
        {"release", [&] { page->FormMouseUp(Qt::RightButton, 190, 145); }, 0, {}},
        {"a press selects the fader", [&] { page->FormMouseDown(Qt::RightButton, 30, 170); }, 1,
         faderPlace},
        {"its release", [&] { page->FormMouseUp(Qt::RightButton, 30, 170); }, 0, {}},
        {"an arrow key moves it", [&] { page->FormKeyDown(kKeyUp); }, 1, faderPlace},
        {"a key nobody has a rule for", [&] { page->FormKeyDown(0); }, 0, {}},
        {"a typed character with no field selected", [&] { page->FormKeyPress('1'); }, 0, {}},
        {"the wheel over the fader",
         [&] { page->FormMouseWheel(120, page->mapToGlobal(QPoint(30, 170))); }, 1, faderPlace},
        {"a toggle pressed", [&] { page->FormMouseDown(Qt::LeftButton, 25, 25); }, 1,
         QRect(20, 20, 30, 30) | faderPlace},
        {"reload: the whole page", [&] { page->ReloadFromImage(); }, 1, QRect(0, 0, 200, 150)},
    };
    for (const Step& s : steps) {
        log.paints.clear();
        s.run();
        // Counted straight after the call, with no event loop run in between: a repaint merely
        // posted for later would count as 0. The ASSERT also guards paints[0] below.
        ASSERT_EQ(static_cast<int>(log.paints.size()), s.paints) << s.what;
        if (s.paints) {
            EXPECT_TRUE(QRegion(s.within).contains(log.paints[0].boundingRect())) << s.what;
        }
        // Composing only the changed places has to end in the same picture as drawing the whole
        // page anew.
        EXPECT_EQ(page->ComposeChanged(page->devicePixelRatioF()), page->RenderPage()) << s.what;
    }
    page->removeEventFilter(&log);
}

// Up at the top of the range stores the same value again: nothing to repaint.
TEST_F(PageFixture, AHeldKeyRepaintsOnlyWhileTheValueChanges) {
    ShowAt({100, 100});
    page->FormMouseDown(Qt::LeftButton, 30, 170);
    page->FormMouseUp(Qt::LeftButton, 30, 170);
    // Written directly, so the page has not drawn it yet. FormPaint catches up before the log
    // starts, and the first key then changes only 49 to 50.
    page->fader.value = page->fader.limit - 1;
    page->FormPaint();
    PaintLog log;
    page->installEventFilter(&log);
    page->FormKeyDown(kKeyUp);
    EXPECT_EQ(log.paints.size(), 1u);
    page->FormKeyDown(kKeyUp);
    page->FormKeyDown(kKeyUp);
    EXPECT_EQ(log.paints.size(), 1u) << "held at the top";
    page->removeEventFilter(&log);
}

TEST_F(PageFixture, LeftDragOnEmptySpaceMovesTheWindowByHandWhenTheSystemRefuses) {
    ShowAt({300, 200});
    RefuseSystemMove();
    SendMouse(QEvent::MouseButtonPress, {190, 145}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(systemMoves, 1);
    ASSERT_TRUE(page->mover().MovingManually());
    // The screen point goes from (490, 345) to (520, 365), so the window moves by (30, 20) to
    // (330, 220). The next local point is measured from there: (330, 220) + (180, 135) is (510,
    // 355), 20 right of and 10 below the press, hence (320, 210).
    SendMouse(QEvent::MouseMove, {220, 165}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(page->pos(), QPoint(330, 220));
    SendMouse(QEvent::MouseMove, {180, 135}, Qt::NoButton, Qt::LeftButton);  // back 40, 30
    EXPECT_EQ(page->pos(), QPoint(320, 210));
    SendMouse(QEvent::MouseButtonRelease, {180, 135}, Qt::LeftButton, {});
    EXPECT_FALSE(page->mover().MovingManually());
    SendMouse(QEvent::MouseMove, {100, 100}, Qt::NoButton, {});
    EXPECT_EQ(page->pos(), QPoint(320, 210));
}

// The window system applies a move later than the window records it, so a move event may
// still be measured from the old place: only the pointer's screen position counts.
TEST_F(PageFixture, AHandMoveFollowsThePointerOnTheScreenNotTheLocalPoint) {
    ShowAt({300, 200});
    RefuseSystemMove();
    SendMouse(QEvent::MouseButtonPress, {190, 145}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(page->mover().MovingManually());
    const QPoint pressScreen = QPoint(300, 200) + QPoint(190, 145);
    for (const QPoint step : {QPoint(30, 20), QPoint(50, 35)}) {
        // Local point as measured before the window moved at all.
        QMouseEvent event(QEvent::MouseMove, QPointF(QPoint(190, 145) + step),
                          QPointF(pressScreen + step), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(page.get(), &event);
        // For the second step (300, 200) + (50, 35) is (350, 235). Adding the local offset to the
        // window already at (330, 220) would give (380, 255).
        EXPECT_EQ(page->pos(), QPoint(300, 200) + step);
    }
}

TEST_F(PageFixture, OnlyALeftPressThatNoControlTookMovesTheWindow) {
    ShowAt({300, 200});
    RefuseSystemMove();
    page->FormMouseDown(Qt::RightButton, 190, 145);
    page->FormMouseDown(Qt::LeftButton, 30, 120);  // fader
    page->FormMouseUp(Qt::LeftButton, 30, 120);
    EXPECT_EQ(systemMoves, 0);
    EXPECT_FALSE(page->mover().MovingManually());
}

TEST_F(PageFixture, AcceptedSystemMoveLeavesTheWindowToTheWindowSystem) {
    ShowAt({300, 200});
    page->mover().SetSystemMove([this] {
        // True means that the window system does the moving, so the page must not follow the
        // pointer as well.
        ++systemMoves;
        return true;
    });
    SendMouse(QEvent::MouseButtonPress, {190, 145}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(systemMoves, 1);
    EXPECT_FALSE(page->mover().MovingManually());
    EXPECT_EQ(page->pos(), QPoint(300, 200));
}

TEST_F(PageFixture, ADragWhoseReleaseWasLostEndsAtTheNextMoveWithoutAButton) {
    ShowAt({100, 100});
    page->fader.value = 10;
    SendMouse(QEvent::MouseButtonPress, {30, 150}, Qt::LeftButton, Qt::LeftButton);
    // 20 pixels up x 50 / 100 adds 10, so the fader goes from 10 to 20.
    SendMouse(QEvent::MouseMove, {30, 130}, Qt::NoButton, Qt::LeftButton);
    const int dragged = page->fader.value;
    EXPECT_GT(dragged, 10);
    // The release went to a message box; the pointer then moves with no button held.
    SendMouse(QEvent::MouseMove, {30, 90}, Qt::NoButton, Qt::NoButton);
    SendMouse(QEvent::MouseMove, {30, 85}, Qt::NoButton, Qt::NoButton);
    // Had the drag gone on, y 85 would have given 42: 65 pixels up from the press x 50 / 100 is
    // 32, added to 10.
    EXPECT_EQ(page->fader.value, dragged);
    EXPECT_FALSE(page->fader.pressed);
}

TEST_F(PageFixture, ToolkitClicksAreRoutedInDesignCoordinates) {
    ShowAt({100, 100});
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_TRUE(page->toggles[0].changed);
    EXPECT_FALSE(page->toggles[0].state);
}

TEST_F(PageFixture, RendersBackgroundAndControlsAtTheirPlaces) {
    page->fader.value = 50;  // cap at the top of its track
    const QImage frame = page->RenderPage();
    ASSERT_EQ(frame.size(), QSize(200, 150));
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    struct Probe {
        const char* what;
        QPoint at;
        QColor colour;
    };
    // Several probes sit on the first or last pixel of a picture: a toggle at 20 with a width of
    // 30 ends at 49, and 50 is background. The turned knob does not fill its square's corners, so
    // its centre is probed instead.
    const Probe probes[] = {
        {"background", {5, 5}, kBackgroundColour},
        {"toggle top-left", {20, 20}, Qt::red},
        {"toggle bottom-right", {49, 49}, Qt::red},
        {"right of the toggle", {50, 49}, kBackgroundColour},
        {"fader cap", {20, 80}, Qt::green},
        {"below the cap", {20, 120}, kBackgroundColour},
        {"knob at angle -150 covers its centre", {116, 96}, Qt::yellow},
        {"stand-alone field", {181, 137}, Qt::blue},
        {"close button", {170, 4}, Qt::magenta},
    };
    for (const Probe& p : probes) EXPECT_EQ(frame.pixelColor(p.at), p.colour) << p.what;
}

TEST_F(PageFixture, RendersSharpAtTheDevicePixelRatio) {
    const QImage frame = page->RenderPage(2.0);
    ASSERT_EQ(frame.size(), QSize(400, 300));
    EXPECT_DOUBLE_EQ(frame.devicePixelRatio(), 2.0);
    // pixelColor counts device pixels: the toggle from 20 to 49 covers 40 to 99 at a ratio of 2.
    EXPECT_EQ(frame.pixelColor(40, 40), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(99, 99), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(100, 99), kBackgroundColour);
}

// Module page buttons and the modal display.
struct ModulePageFixture : PageFixture {
    int flattens = 0;
    void SetUp() override {
        PageFixture::SetUp();
        skin.Add(kPicReturn, 25, 23, Qt::cyan);
        skin.Add(kPicEqPassReleased, 78, 35, Qt::white);
        skin.Add(kPicEqPassPressed, 78, 35, Qt::gray);
        skin.Add(kPicLogo, 137, 44, Qt::darkRed);
        // Replaces the page that the base fixture built before these pictures were in the skin.
        page = std::make_unique<TestPage>(skin.shared);
        page->AddModulePageButtons({170, 120}, {0, 100}, [this] { ++flattens; });
        page->SetLogoPosition(QPoint(60, 0));
    }
};

TEST_F(ModulePageFixture, ReturnButtonEndsTheModalDisplayWhileTimersKeepTicking) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // ShowModal blocks until the page closes, so the click has to come from a timer that fires
    // inside its event loop. By 80 ms the 10 ms timer is due about 8 times; the check asks only
    // for 3, which leaves room for late timers.
    QTimer::singleShot(80, page.get(), [&] {
        EXPECT_TRUE(page->ShownModally());
        EXPECT_TRUE(page->isVisible());
        Click({180, 130});
    });
    page->ShowModal();
    EXPECT_FALSE(page->ShownModally());
    EXPECT_FALSE(page->isVisible());
    EXPECT_GE(ticks, 3) << "the 10 ms timer ran during the modal display";
    EXPECT_EQ(page->returnButton.state, true);
}

TEST_F(ModulePageFixture, EqPassRunsFlattenOnceAndShowsTheReleasedPictureAgain) {
    // x 10 lies left of the fader track, which crosses the button's area, so the press hits the
    // button alone.
    page->FormMouseDown(Qt::LeftButton, 10, 110);
    EXPECT_EQ(page->RenderPage().pixelColor(10, 110), QColor(Qt::gray));
    page->FormMouseUp(Qt::LeftButton, 10, 110);
    EXPECT_EQ(flattens, 1);
    EXPECT_EQ(page->RenderPage().pixelColor(10, 110), QColor(Qt::white));
}

TEST_F(ModulePageFixture, LogoIsDrawnOnlyWithLogoSettingOne) {
    for (int setting : {0, 2, 1}) {
        // The page is not rebuilt, so it has to read the setting at each drawing. 1 comes last:
        // the logo must then appear on a page already drawn without it.
        skin.shared.logo = setting;
        const QColor at = page->RenderPage().pixelColor(100, 10);
        EXPECT_EQ(at == QColor(Qt::darkRed), setting == 1) << setting;
    }
}

TEST_F(PageFixture, MainPageExtrasShowTheLinkStateAndTheVersionText) {
    skin.Add(kBackground, 999, 600, kBackgroundColour);
    skin.Add(kPicLinkConnected, 256, 256, Qt::green);
    skin.Add(kPicLinkDisconnected, 256, 256, Qt::red);
    TestPage mainPage(skin.shared);
    mainPage.SetMainPageExtras();
    EXPECT_EQ(mainPage.RenderPage().pixelColor(907, 142), QColor(Qt::red));
    skin.connected = true;
    const QImage frame = mainPage.RenderPage();
    // The 256 x 256 picture is scaled to columns 886 to 928 and rows 121 to 163. These two probes
    // are its opposite corners, and (907, 142) above is its middle.
    EXPECT_EQ(frame.pixelColor(886, 121), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(928, 163), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(930, 165), kBackgroundColour) << "scaled into 43 x 43";
    int dark = 0;
    // Counts near-black pixels in the bottom right corner, 44 wide and 15 high. The background's
    // grey of 40 does not count, and the limit is loose because glyph shapes vary between fonts.
    for (int y = 585; y < 600; ++y)
        for (int x = 955; x < 999; ++x) dark += qGray(frame.pixel(x, y)) < 20;
    EXPECT_GT(dark, 10) << "the version text in black at its place";
}

}  // namespace
}  // namespace kdsp
