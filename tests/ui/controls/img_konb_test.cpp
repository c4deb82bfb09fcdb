/*
 * Sends presses, moves, wheel turns and keys straight to a CImgKonb, without a window, and checks
 * the value, selection, text and stores that follow. The fixture's change handler counts its
 * calls, so a store can be told apart from a change of value. Fixture tests set the range first
 * and then send events in the order a user would cause them; the last two tests check the angle
 * and the turned picture.
 */
#include "ui/controls/img_konb.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "control_test_support.h"
#include "ui/controls/control_input.h"

namespace kdsp {
namespace {

// A 32 x 32 knob at (100, 200): centre (116, 216), half sizes 16.
struct KnobFixture : ::testing::Test {
    CImgKonb knob;
    int stores = 0;

    void SetUp() override {
        knob.x = 100;
        knob.y = 200;
        knob.w = 32;
        knob.h = 32;
        knob.formatCallback = [](int v) { return std::to_string(v); };
        knob.changeCallback = [this](CImgKonb&) { ++stores; };
    }
    void Range(int max, int value) {
        knob.max = max;
        knob.value = value;
    }
};

TEST_F(KnobFixture, DragTargetFollowsThePointerAngle) {
    struct Case {
        const char* where;
        int max, dx, dy, target;
    };
    // With max 100, each 45 degrees of pointer turn moves the target by about 16: 50 straight up,
    // 66 at upper right, 82 at 3 o'clock, 98 at lower right. Distance in the same direction has no
    // effect, so 5000 gives the same 82 as 32. The target is not clamped: the centre gives -12.
    const Case cases[] = {
        {"3 o'clock, three positions", 2, 32, 16, 2},
        {"straight up, three positions", 2, 16, 0, 1},
        {"on the centre, three positions", 2, 16, 16, 0},
        {"9 o'clock, three positions", 2, 0, 16, 1},
        {"straight up", 100, 16, 0, 50},
        {"upper right", 100, 32, 0, 66},
        {"3 o'clock", 100, 32, 16, 82},
        {"lower right", 100, 32, 32, 98},
        {"lower left", 100, 0, 32, 3},
        {"9 o'clock", 100, 0, 16, 19},
        {"on the centre: below min", 100, 16, 16, -12},
        {"far right of the window", 100, 5000, 16, 82},
    };
    for (const Case& c : cases) {
        Range(c.max, 0);
        EXPECT_EQ(knob.DragTarget(knob.x + c.dx, knob.y + c.dy), c.target) << c.where;
    }
}

TEST_F(KnobFixture, DragMovesOneStepPerMoveTowardTheTarget) {
    Range(2, 0);
    ASSERT_TRUE(knob.MouseDown(116, 216));
    // The target is 2 from the first move on, but a move changes the value by one at most: 0 to 1,
    // 1 to 2, then it stays.
    const int threeOclock[] = {1, 2, 2};
    for (int expected : threeOclock) {
        knob.MouseMove(132, 216);
        EXPECT_EQ(knob.value, expected);
    }
    knob.MouseMove(116, 200);  // straight up: target 1
    EXPECT_EQ(knob.value, 1);
    knob.MouseMove(116, 216);  // the centre heads for min
    knob.MouseMove(116, 216);
    EXPECT_EQ(knob.value, 0);
    EXPECT_EQ(knob.valueField.Text(), "0");
    // Three moves at 3 o'clock, one straight up and two at the centre make six; the press itself
    // stores nothing.
    EXPECT_EQ(stores, 6) << "every move stores, whether or not the value moved";
    EXPECT_TRUE(knob.changed);

    knob.MouseUp();
    knob.MouseMove(132, 216);
    EXPECT_EQ(knob.value, 0) << "no drag after the release";
    EXPECT_EQ(stores, 6);
}

TEST_F(KnobFixture, PressSelectsAndStartsTheDragOnlyInside) {
    Range(100, 10);
    // Both edges count: 100 + 32 and 200 + 32 still hit, and one pixel further right misses. A
    // miss also clears the selection and the drag left by the earlier press.
    EXPECT_TRUE(knob.MouseDown(132, 232));  // inclusive corner
    EXPECT_TRUE(knob.selected);
    EXPECT_TRUE(knob.dragging);
    EXPECT_FALSE(knob.MouseDown(133, 232));
    EXPECT_FALSE(knob.selected);
    EXPECT_FALSE(knob.dragging);
    knob.MouseMove(132, 216);
    EXPECT_EQ(knob.value, 10);
}

TEST_F(KnobFixture, WheelStepsWholeNotchesWithinTheRange) {
    struct Case {
        int value, delta, expected;
    };
    // The step is delta / 120, truncated toward zero, so 119 and -119 both give none. -240 takes
    // 50 to 48; -360 from 1 would reach -2 and stops at 0.
    const Case cases[] = {{100, 120, 100}, {50, 119, 50}, {50, -119, 50}, {50, 60, 50},
                          {50, -240, 48},  {1, -360, 0},  {50, 360, 53}};
    for (const Case& c : cases) {
        Range(100, c.value);
        knob.changed = false;
        // Stale text shows that the field is rewritten even when the value stays the same.
        knob.valueField.SetText("x");
        knob.MouseWheel(c.delta, 110, 210);
        EXPECT_EQ(knob.value, c.expected) << c.value << " " << c.delta;
        EXPECT_TRUE(knob.selected);
        EXPECT_TRUE(knob.changed) << "a wheel event inside always stores";
        EXPECT_EQ(knob.valueField.Text(), std::to_string(c.expected));
    }
}

TEST_F(KnobFixture, WheelOutsideOnlyDeselects) {
    Range(100, 50);
    knob.selected = true;
    knob.MouseWheel(120, 10, 10);
    EXPECT_FALSE(knob.selected);
    EXPECT_EQ(knob.value, 50);
    EXPECT_EQ(stores, 0);
}

TEST_F(KnobFixture, ArrowKeysStepOnlyWhenSelected) {
    Range(5, 5);
    knob.KeyDown(kKeyUp);
    EXPECT_EQ(stores, 0) << "not selected";
    knob.selected = true;
    knob.KeyDown(kKeyUp);
    EXPECT_EQ(knob.value, 5);
    knob.KeyDown(kKeyDown);
    knob.KeyDown(kKeyDown);
    EXPECT_EQ(knob.value, 3);
    knob.KeyDown(37);  // Left: no rule
    EXPECT_EQ(knob.value, 3);
    EXPECT_EQ(stores, 3);
}

TEST_F(KnobFixture, WithoutChangeHandlerTheFlagStaysAsItWas) {
    Range(100, 10);
    knob.changeCallback = nullptr;
    knob.selected = true;
    knob.KeyDown(kKeyUp);
    EXPECT_EQ(knob.value, 11);
    EXPECT_FALSE(knob.changed);
}

TEST_F(KnobFixture, ValueFieldTakesPressesAndTypingOnlyWhenShown) {
    Range(100, 10);
    knob.valueField.x = 96;
    knob.valueField.y = 240;
    knob.valueField.w = 32;
    knob.valueField.h = 18;
    knob.valueField.maxLength = 3;

    EXPECT_FALSE(knob.MouseDown(100, 245)) << "hidden field";
    EXPECT_FALSE(knob.valueField.selected());

    knob.showValue = true;
    // The point lies in the field but below the knob's square, which ends at y 232, so the press
    // returns true while the knob itself is deselected.
    EXPECT_TRUE(knob.MouseDown(100, 245));
    EXPECT_FALSE(knob.selected);
    EXPECT_TRUE(knob.valueField.selected());
    knob.KeyPress('7');
    EXPECT_EQ(knob.valueField.Text(), "7");

    knob.showValue = false;
    knob.KeyPress('8');
    EXPECT_EQ(knob.valueField.Text(), "7");
}

TEST(KnobAngle, SweepsFromMinus150ToPlus150) {
    CImgKonb k;
    struct Case {
        int max, value;
        double degrees;
    };
    // With min 0 the angle is value / max x 300 - 150: 4 / 5 x 300 - 150 = 90.
    const Case cases[] = {{100, 0, -150}, {100, 100, 150}, {100, 50, 0}, {4, 2, 0}, {5, 4, 90}};
    for (const Case& c : cases) {
        k.max = c.max;
        k.value = c.value;
        EXPECT_DOUBLE_EQ(k.AngleDegrees(), c.degrees) << c.max << " " << c.value;
    }
}

TEST(KnobPaint, TurnsThePictureClockwiseAboutItsCentre) {
    test::EnsureApplication();
    // Left half red, right half blue; at +90 degrees the left half points up.
    QImage cap = test::Solid(32, 32, Qt::blue);
    {
        QPainter p(&cap);
        p.fillRect(0, 0, 16, 32, Qt::red);
    }
    CImgKonb k;
    k.x = 20;
    k.y = 30;
    k.w = 32;
    k.h = 32;
    k.max = 5;
    k.value = 4;
    k.pictureNormal = &cap;
    QImage surface = test::Solid(100, 100, Qt::black);
    {
        QPainter p(&surface);
        k.Paint(p);
    }
    // The centre is (36, 46). The probes lie 12 pixels above and below it, so a turn the other way
    // would swap red and blue.
    EXPECT_EQ(surface.pixelColor(36, 34), QColor(Qt::red));
    EXPECT_EQ(surface.pixelColor(36, 58), QColor(Qt::blue));
    EXPECT_EQ(surface.pixelColor(18, 46), QColor(Qt::black)) << "nothing outside the square";
}

}  // namespace
}  // namespace kdsp
