/*
 * Checks how CImgBut answers presses and releases by calling MouseDown and MouseUp directly, with
 * no window or event loop. MakeButton wires an action that logs into a Fired record, so a test can
 * tell how often the action ran and which state it saw. In these tests a push button rests at
 * state true and shows false while it is held down.
 */
#include "ui/controls/img_but.h"

#include <gtest/gtest.h>

#include <vector>

namespace kdsp {
namespace {

struct Fired {
    std::vector<bool> states;  // the button's state each time the action ran
    void* user = nullptr;
};

// The button keeps the address of fired, which therefore has to outlive the button and its copies.
CImgBut MakeButton(ButtonMode mode, bool state, Fired& fired) {
    CImgBut b;
    b.mode = mode;
    b.state = state;
    b.x = 10;
    b.y = 20;
    b.w = 30;
    b.h = 15;
    b.userValue = &fired;
    b.action = [](CImgBut& self, void* user) {
        auto* f = static_cast<Fired*>(user);
        f->states.push_back(self.state);
        f->user = user;
    };
    return b;
}

TEST(ImageButton, PushAtRestFiresOnceOnReleaseAnywhereAndReturnsToReleased) {
    Fired fired;
    CImgBut b = MakeButton(ButtonMode::Push, true, fired);
    ASSERT_TRUE(b.MouseDown(25, 25));
    EXPECT_FALSE(b.state) << "the press shows the pressed picture";
    EXPECT_TRUE(b.pressed);
    b.MouseUp();  // the release position is never tested
    EXPECT_EQ(fired.states, std::vector<bool>{false});
    EXPECT_EQ(fired.user, &fired);
    EXPECT_TRUE(b.state);
    EXPECT_FALSE(b.pressed);
    b.MouseUp();  // a second release without press does nothing
    EXPECT_EQ(fired.states.size(), 1u);
}

TEST(ImageButton, ToggleFlipsOnEveryClickAndActionSeesTheNewState) {
    Fired fired;
    CImgBut b = MakeButton(ButtonMode::Toggle, true, fired);
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(b.MouseDown(10, 20));
        b.MouseUp();
    }
    EXPECT_EQ(fired.states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(b.state);
}

// With no action to run, the release leaves the state the press has set: true after the first
// click, false after the second.
TEST(ImageButton, PushWithoutActionIsAStateHolder) {
    CImgBut b;
    b.w = 5;
    b.h = 5;
    b.MouseDown(0, 0);
    b.MouseUp();
    EXPECT_TRUE(b.state);
    b.MouseDown(5, 5);
    b.MouseUp();
    EXPECT_FALSE(b.state);
}

TEST(ImageButton, HitTestIsInclusiveOnAllEdgesAndAMissChangesNothing) {
    Fired fired;
    CImgBut b = MakeButton(ButtonMode::Push, true, fired);
    struct Case {
        int x, y;
        bool inside;
    };
    // The far edges count as inside: x runs from 10 to 10 + 30 = 40 and y from 20 to 20 + 15 = 35,
    // so 41 and 36 are the first misses.
    const Case cases[] = {{10, 20, true},  {40, 35, true},  {9, 20, false},
                          {41, 35, false}, {25, 19, false}, {25, 36, false}};
    for (const Case& c : cases) {
        // Each case presses a fresh copy, so an earlier hit cannot leave the button pressed for
        // the next one.
        CImgBut copy = b;
        EXPECT_EQ(copy.MouseDown(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(copy.state, !c.inside);
        EXPECT_EQ(copy.pressed, c.inside);
    }
}

TEST(ImageButton, ReleaseInsideTheActionCannotFireTwice) {
    // An action that runs a nested loop may see another release of the same page.
    int runs = 0;
    CImgBut b;
    b.w = b.h = 10;
    b.state = true;
    b.action = [&runs](CImgBut& self, void*) {
        ++runs;
        // The press must already be over when the action runs; if it were not, this release would
        // run the action again without end.
        self.MouseUp();
    };
    b.MouseDown(1, 1);
    b.MouseUp();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kdsp
