/*
 * Exercises the text field CImgEdit without a window: presses select it, KeyPress feeds it
 * characters, and painting goes to a QImage whose pixels are then examined. Typing marks the text
 * dirty, and Enter or a press outside hands dirty text to a commit handler. Slot A (fieldCommit)
 * takes the commit if its user value is set, otherwise slot B (ownerCommit) gets it. A handler
 * works on the text buffer itself, so what it writes there is what the field shows afterwards.
 */
#include "ui/controls/img_edit.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control_test_support.h"
#include "ui/controls/control_input.h"

namespace kdsp {
namespace {

// A field at (10, 10, 32, 18) whose slot B handler records what it received and accepts
// whole numbers, restoring "-12" otherwise.
struct FieldFixture : ::testing::Test {
    CImgEdit field;
    std::vector<std::string> commits;
    // Only its address matters: the handler checks that it gets back the pointer set as
    // field.owner.
    int owner = 0;

    void SetUp() override {
        field.x = 10;
        field.y = 10;
        field.w = 32;
        field.h = 18;
        field.SetText("-12");
        field.owner = &owner;
        field.ownerCommit = [this](void* user, EditText& text) {
            EXPECT_EQ(user, &owner);
            // Recorded before the rewrite below, so commits holds what was typed even when the
            // field ends up showing "-12".
            commits.emplace_back(text.data());
            const std::string typed(text.data());
            if (typed.empty() || typed == "-") std::strcpy(text.data(), "-12");
        };
    }
    // Sends keys without selecting the field; a test has to press inside it first or they are
    // ignored. In these strings "\r" acts as Enter and "\b" as backspace.
    void Type(std::string_view keys) {
        for (char ch : keys) field.KeyPress(ch);
    }
};

TEST_F(FieldFixture, FirstCharacterReplacesTheTextAndEnterCommitsOnce) {
    ASSERT_TRUE(field.MouseDown(20, 20));
    Type("5\r");
    EXPECT_EQ(field.Text(), "5");
    EXPECT_EQ(commits, std::vector<std::string>{"5"});
    EXPECT_FALSE(field.dirty);
    EXPECT_TRUE(field.selected()) << "Enter commits without deselecting";
    // The first Enter cleared dirty, so a second one has nothing to hand over although the field
    // is still selected.
    field.KeyPress(kCharEnter);
    EXPECT_EQ(commits.size(), 1u) << "nothing new to commit";
}

TEST_F(FieldFixture, BackspaceAtOnceClearsAndThePressElsewhereCommitsTheEmptyText) {
    field.MouseDown(10, 10);
    // Right after the press, backspace drops the whole of "-12", just as a first character would
    // replace it, rather than only the "2".
    field.KeyPress(kCharBackspace);
    EXPECT_EQ(field.Text(), "");
    EXPECT_TRUE(field.dirty);
    // The press misses, so it returns false, yet it still deselects the field and commits the
    // pending text.
    EXPECT_FALSE(field.MouseDown(100, 100));
    EXPECT_FALSE(field.selected());
    EXPECT_EQ(commits, std::vector<std::string>{""});
    EXPECT_EQ(field.Text(), "-12") << "the handler's rewrite is what the field shows";
}

TEST_F(FieldFixture, TypingRules) {
    struct Case {
        const char* what;
        int maxLength;
        const char* keys;
        const char* shown;
    };
    // Length is checked against the current text, not the number of keys. With a limit of 2,
    // "12\b34" goes 1, 12, 1, 13, and the 4 no longer fits. The limit of 20 still gives nine
    // characters, because the text has a fixed upper bound of its own.
    const Case cases[] = {
        {"stops at max length", 3, "1234", "123"},
        {"never above 9 characters", 20, "1234567890123", "123456789"},
        {"letters and blanks are ignored", 5, "1a b2", "12"},
        {"sign, point and comma are typed", 5, "-1.5,", "-1.5,"},
        {"backspace removes the last typed character", 3, "12\b3", "13"},
        {"backspace past the start empties the field", 3, "1\b\b7", "7"},
        {"room again after a backspace", 2, "12\b34", "13"},
        {"max length 1", 1, "98", "9"},
    };
    for (const Case& c : cases) {
        field.maxLength = c.maxLength;
        // The same field serves each case, so the old text is put back and the field pressed
        // again; the first key then replaces "-12" instead of adding to the last result.
        field.SetText("-12");
        field.MouseDown(10, 10);
        Type(c.keys);
        EXPECT_EQ(field.Text(), c.shown) << c.what;
    }
}

TEST_F(FieldFixture, IgnoresTypingWhenReadOnlyOrNotSelected) {
    Type("5");
    EXPECT_EQ(field.Text(), "-12");
    field.MouseDown(10, 10);
    // Set after the press, so the field is already selected and only the read-only flag can be
    // what stops the keys.
    field.readOnly = true;
    Type("5\b\r");
    EXPECT_EQ(field.Text(), "-12");
    EXPECT_FALSE(field.dirty);
    EXPECT_TRUE(commits.empty());
}

TEST_F(FieldFixture, PressOutsideWithoutTypingCommitsNothing) {
    field.MouseDown(10, 10);
    field.MouseDown(0, 0);
    EXPECT_TRUE(commits.empty());
}

TEST_F(FieldFixture, SlotARunsFirstAndTakesTheCommit) {
    int context = 0;
    std::vector<std::string> slotA;
    field.fieldCommit = [&](CImgEdit& f, void* user, EditText& text) {
        EXPECT_EQ(&f, &field);
        EXPECT_EQ(user, &context);
        slotA.emplace_back(text.data());
        f.changed = true;
    };
    // fieldUser is still null here, so slot A is passed over although its handler is set, and slot
    // B receives the "4".
    field.MouseDown(10, 10);
    Type("4\r");
    EXPECT_TRUE(slotA.empty()) << "slot A needs its user value";
    EXPECT_EQ(commits, std::vector<std::string>{"4"});

    field.fieldUser = &context;
    // Enter left the field selected and there was no new press, so the 2 is added to the 4 and
    // slot A receives "42".
    Type("2\r");
    EXPECT_EQ(slotA, std::vector<std::string>{"42"});
    EXPECT_EQ(commits.size(), 1u) << "slot B is not run once slot A took the commit";
    EXPECT_TRUE(field.changed);
}

TEST_F(FieldFixture, AHandlerThatFillsTheWholeBufferStillLeavesATerminatedText) {
    // The fill overwrites the terminator as well. The field has to end the text itself after the
    // handler returns, which leaves nine of the 8s.
    field.ownerCommit = [](void*, EditText& text) { text.fill('8'); };
    field.MouseDown(10, 10);
    Type("1\r");
    EXPECT_EQ(field.Text(), "888888888");
}

TEST_F(FieldFixture, SetTextKeepsNineCharacters) {
    field.SetText("12345678901234");
    EXPECT_EQ(field.Text(), "123456789");
    field.SetText("");
    EXPECT_EQ(field.Text(), "");
}

TEST(FieldPaint, DrawsTheBackgroundOfItsStateAndWhiteText) {
    test::EnsureApplication();
    const QImage selected = test::Solid(32, 18, Qt::blue);
    const QImage normal = test::Solid(32, 18, Qt::darkBlue);
    const SharedFonts fonts = MakeSharedFonts();
    CImgEdit f;
    f.x = 4;
    f.y = 6;
    f.w = 32;
    f.h = 18;
    f.pictureOn = &selected;
    f.pictureOff = &normal;
    f.font = &fonts.value;
    f.SetText("88");
    QImage surface = test::Solid(60, 40, Qt::black);
    {
        // The inner block ends the painter before the surface's pixels are read.
        QPainter p(&surface);
        f.Paint(p);
    }
    // The field was never pressed, so it shows pictureOff. With x 4, y 6 and a size of 32 by 18,
    // its last pixel is (35, 23), and (36, 24) must keep the surface's black.
    EXPECT_EQ(surface.pixelColor(4, 6), QColor(Qt::darkBlue));
    EXPECT_EQ(surface.pixelColor(35, 23), QColor(Qt::darkBlue));
    EXPECT_EQ(surface.pixelColor(36, 24), QColor(Qt::black));
    // Counts fully white pixels only; the blended edges of smoothed glyphs do not match. The bound
    // is low so that it does not depend on the exact shape of the font.
    int white = 0;
    for (int y = 6; y < 24; ++y)
        for (int x = 4; x < 24; ++x) white += surface.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 5) << "the text is drawn in opaque white inside the field";
}

// Where the text's ink lies inside a field painted on black.
QRect InkBox(const QImage& surface) {
    QRect box;
    // Joining a pixel to a null rectangle gives that pixel's own rectangle, so the box needs no
    // starting value and stays null if nothing is bright enough. The threshold leaves out the
    // faintest edge pixels.
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (QColor(surface.pixel(x, y)).lightness() > 100) box |= QRect(x, y, 1, 1);
    return box;
}

// The text sits a few pixels in from the left edge and in the middle from top to bottom, in
// both field sizes and for the texts that fill them most (signs, decimals, letters).
TEST(FieldPaint, TextIsIndentedAndCentredTopToBottom) {
    test::EnsureApplication();
    const SharedFonts fonts = MakeSharedFonts();
    const struct {
        int w, h;
        const char* text;
    } cases[] = {
        {32, 18, "55"},   {32, 18, "100"},   {38, 20, "+0.0"}, {38, 20, "-24.0"},
        {38, 20, "16K0"}, {38, 20, "1:INF"}, {38, 20, "OFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The field holds only a pointer to this picture, so it has to live until Paint is done.
        const QImage back = test::Solid(c.w, c.h, Qt::black);
        CImgEdit f;
        f.x = 5;
        f.y = 7;
        f.w = c.w;
        f.h = c.h;
        f.pictureOn = f.pictureOff = &back;
        f.font = &fonts.value;
        f.SetText(c.text);
        // Leaves a black margin of 5 pixels at the sides and 7 above and below, so text that runs
        // past the field's right edge is still on the surface and gets measured.
        QImage surface = test::Solid(c.w + 10, c.h + 14, Qt::black);
        {
            QPainter p(&surface);
            f.Paint(p);
        }
        const QRect ink = InkBox(surface);
        ASSERT_FALSE(ink.isNull());
        const int left = ink.left() - f.x;
        const int above = ink.top() - f.y;
        // The last row of the field is f.y + f.h - 1, for example 7 + 18 - 1 = 24, so ink ending
        // on that row leaves 0 below.
        const int below = f.y + f.h - 1 - ink.bottom();
        EXPECT_GE(left, 2) << "text hugs the left edge";
        EXPECT_LE(left, 5);
        // One pixel of difference is allowed because an odd remainder cannot be split evenly: 11
        // rows of ink in 18 leave 7, which is 3 and 4.
        EXPECT_LE(std::abs(above - below), 1) << "above " << above << ", below " << below;
        EXPECT_LE(ink.right(), f.x + f.w - 1) << "text runs out of the field";
    }
}

}  // namespace
}  // namespace kdsp
