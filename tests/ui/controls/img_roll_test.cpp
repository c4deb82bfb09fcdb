/*
 * Sends presses, moves, wheel turns, keys and typed text straight to a CImgRoll and checks its
 * value, its text, the stores and where the cap is drawn. Dragging and drawing use different
 * scales: a drag converts pixels by the full track height of 175, while the cap travels 135, the
 * track less the cap's own height. The limit stops drag, wheel and keys but not typed entry, whose
 * range comes from BindIntegerEntry.
 */
#include "ui/controls/img_roll.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "control_test_support.h"
#include "ui/controls/control_input.h"
#include "ui/controls/entry_bindings.h"

namespace kdsp {
namespace {

// A main-page fader: a 20 x 40 cap over 135 pixels of travel, 0 to 50, field above.
struct FaderFixture : ::testing::Test {
    QImage active, normal;
    CImgRoll fader;
    int stores = 0;

    void SetUp() override {
        test::EnsureApplication();
        active = test::Solid(20, 40, Qt::green);
        normal = test::Solid(20, 40, Qt::darkGreen);
        fader.x = 100;
        fader.y = 355;
        fader.w = 20;
        fader.h = 175;
        fader.pictureOn = &active;
        fader.pictureOff = &normal;
        fader.min = 0;
        fader.max = 50;
        fader.limit = 50;
        fader.valueField.x = 93;
        fader.valueField.y = 337;
        fader.valueField.w = 32;
        fader.valueField.h = 18;
        fader.formatCallback = IntegerFormat();
        fader.changeCallback = [this](CImgRoll&) { ++stores; };
    }
    // The value is set before the press, so the one move starts from it. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void DragFrom(int value, int fromY, int toY) {
        fader.value = value;
        ASSERT_TRUE(fader.MouseDown(110, fromY));
        fader.MouseMove(110, toY);
    }
};

TEST_F(FaderFixture, DragScalesThePointerTravelByTheFullTrackHeight) {
    struct Case {
        const char* what;
        int value, fromY, toY, expected;
    };
    // The change is pixels x 50 / 175, truncated toward zero: 35 up gives 10, so 10 becomes 20; 4
    // down gives 200 / 175, cut to 1, so 10 becomes 9. The result is then held between 0 and 50.
    const Case cases[] = {
        {"35 px up", 10, 400, 365, 20},
        {"3 px up: 150 / 175 truncates", 10, 400, 397, 10},
        {"4 px down truncates toward zero", 10, 400, 404, 9},
        {"35 px down", 10, 400, 435, 0},
        {"far above the track", 10, 400, -5000, 50},
        {"far below the track", 10, 400, 9000, 0},
    };
    for (const Case& c : cases) {
        DragFrom(c.value, c.fromY, c.toY);
        EXPECT_EQ(fader.value, c.expected) << c.what;
        EXPECT_EQ(fader.valueField.Text(), std::to_string(c.expected)) << c.what;
        fader.MouseUp();
    }
    EXPECT_EQ(stores, 6) << "every move stores";
}

TEST_F(FaderFixture, EveryMoveStoresEvenWithoutChangeAndTheReleaseEndsTheDrag) {
    DragFrom(50, 400, 300);
    fader.changed = false;
    fader.MouseMove(500, 200);  // outside the track: the drag still follows
    EXPECT_EQ(fader.value, 50);
    EXPECT_TRUE(fader.changed);
    fader.MouseUp();
    EXPECT_FALSE(fader.dragging());
    fader.MouseMove(110, 530);
    EXPECT_EQ(fader.value, 50);
    // One store for the move in DragFrom and one for the move outside the track; the move after
    // the release adds none.
    EXPECT_EQ(stores, 2);
}

TEST_F(FaderFixture, LimitStopsDragWheelAndKeysAndTheCapRestsBelowTheTop) {
    fader.max = 60;
    fader.limit = 55;
    DragFrom(30, 400, -1000);
    EXPECT_EQ(fader.value, 55);
    fader.MouseUp();
    fader.MouseWheel(120, 110, 400);
    EXPECT_EQ(fader.value, 55);
    fader.KeyDown(kKeyUp);
    EXPECT_EQ(fader.value, 55);
    EXPECT_EQ(fader.CapOffset(), 12) << "ceil(135 x 5 / 60)";
}

TEST_F(FaderFixture, CapOffsetSpansTheTravelAndStaysOnTheTrackForLoadedValues) {
    struct Case {
        int value, offset;
    };
    // The offset is the space above the cap, 135 x (50 - value) / 50, rounded up: 25 gives 67.5
    // and so 68, 49 gives 2.7 and so 3. Values outside the range, such as 127 and -5, rest at an
    // end of the track.
    const Case cases[] = {{50, 0}, {0, 135}, {25, 68}, {49, 3}, {127, 0}, {-5, 135}};
    for (const Case& c : cases) {
        fader.value = c.value;
        EXPECT_EQ(fader.CapOffset(), c.offset) << c.value;
    }
}

TEST_F(FaderFixture, WheelAtTheTopStillRewritesTheTextAndStores) {
    fader.value = 50;
    fader.valueField.SetText("?");
    fader.MouseWheel(120, 100, 355);
    EXPECT_EQ(fader.value, 50);
    EXPECT_EQ(fader.valueField.Text(), "50");
    EXPECT_TRUE(fader.changed);
    EXPECT_TRUE(fader.selected());

    fader.MouseWheel(-240, 100, 355);
    EXPECT_EQ(fader.value, 48);
    fader.MouseWheel(-120, 99, 355);
    EXPECT_FALSE(fader.selected());
    EXPECT_EQ(fader.value, 48);
}

TEST_F(FaderFixture, WithoutChangeHandlerTheFlagNeverRises) {
    fader.changeCallback = nullptr;
    DragFrom(10, 400, 365);
    EXPECT_EQ(fader.value, 20);
    EXPECT_FALSE(fader.changed);
}

TEST_F(FaderFixture, PressOnTheTrackSelectsAndDeselectsTheField) {
    fader.valueField.state = true;
    fader.valueField.dirty = true;
    fader.valueField.SetText("7");
    BindIntegerEntry(fader, 0, 50);
    // Differs from the typed 7, so the check below can tell that the press committed the text.
    fader.value = 3;
    EXPECT_TRUE(fader.MouseDown(120, 530)) << "inclusive bottom-right corner";
    EXPECT_TRUE(fader.selected());
    EXPECT_TRUE(fader.dragging());
    EXPECT_FALSE(fader.valueField.selected());
    EXPECT_EQ(fader.value, 7) << "the press elsewhere committed the typing";

    EXPECT_TRUE(fader.MouseDown(100, 340)) << "the field took it";
    EXPECT_FALSE(fader.selected());
    EXPECT_FALSE(fader.dragging());
    EXPECT_TRUE(fader.valueField.selected());
    EXPECT_FALSE(fader.MouseDown(0, 0));
}

TEST_F(FaderFixture, TypedEntryAcceptsWithinItsOwnRangeEvenAboveTheLimit) {
    fader.max = 60;
    fader.limit = 40;
    BindIntegerEntry(fader, 0, 60);
    fader.value = 12;
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    };
    // 58 is above the limit of 40 but within the bound 0 to 60, so it is taken. 61 and a lone
    // minus are refused and the text goes back to 58. 05 is taken as 5 and the text stays as
    // typed.
    const Case cases[] = {{"58", 58, "58"}, {"61", 58, "58"}, {"-", 58, "58"}, {"05", 5, "05"}};
    int expectedStores = 0;
    for (const Case& c : cases) {
        fader.valueField.SetText(c.typed);
        fader.valueField.dirty = true;
        fader.valueField.Commit();
        // Only accepted text stays as typed here, so this match marks the entries that store.
        if (std::string(c.shown) == c.typed) ++expectedStores;
        EXPECT_EQ(fader.value, c.value) << c.typed;
        EXPECT_EQ(fader.valueField.Text(), c.shown) << c.typed;
        EXPECT_EQ(stores, expectedStores) << c.typed;
    }
}

TEST_F(FaderFixture, PaintsTheCapAtItsOffsetAndTheActiveCapWhileSelected) {
    QImage surface = test::Solid(200, 600, Qt::black);
    fader.value = 25;  // offset 68
    fader.state = true;
    {
        QPainter p(&surface);
        fader.Paint(p);
    }
    // The cap covers rows 68 to 107 of the track and columns 100 to 119; the probes sit on two of
    // its corners and just past its edges.
    EXPECT_EQ(surface.pixelColor(100, 355 + 67), QColor(Qt::black));
    EXPECT_EQ(surface.pixelColor(100, 355 + 68), QColor(Qt::green));
    EXPECT_EQ(surface.pixelColor(119, 355 + 107), QColor(Qt::green));
    EXPECT_EQ(surface.pixelColor(119, 355 + 108), QColor(Qt::black));
    EXPECT_EQ(surface.pixelColor(120, 355 + 80), QColor(Qt::black));
}

}  // namespace
}  // namespace kdsp
