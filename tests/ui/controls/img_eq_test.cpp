#include "ui/controls/img_eq.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "control_test_support.h"
#include "core/value_scales.h"
#include "ui/controls/control_input.h"
#include "ui/layout/page_layout.h"
#include "ui/skin/picture_ids.h"

namespace kdsp {
namespace {

// Halves round down, which still gives a point inside the rectangle.
QPoint Centre(const layout::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}
// Clear of the text a field draws from its top-left corner.
QPoint Corner(const layout::Rect& r) {
    return {r.x + r.w - 2, r.y + r.h - 2};
}

// One band of a Mic page column, bound to band 3 of a default image, with solid stand-in
// pictures whose colours tell which picture a part shows.
struct BandFixture : ::testing::Test {
    // The control borrows pictures from skin and is bound to bytes of image. Both are declared
    // before eq, so they are destroyed after it.
    test::StandInSkin skin;
    ParameterImage image = DefaultImage();
    static constexpr std::size_t kBand = 3;
    layout::BandRects rects = layout::bandColumn({189, 134});
    CImgEQ eq;

    void SetUp() override {
        test::EnsureApplication();
        skin.Add(kPicLargeCapActive, 20, 40, Qt::green);
        skin.Add(kPicLargeCapNormal, 20, 40, Qt::darkGreen);
        skin.Add(kPicModuleFieldSelected, 38, 20, Qt::blue);
        skin.Add(kPicModuleFieldNormal, 38, 20, Qt::darkBlue);
        skin.Add(kPicPeakOn, 39, 20, QColor(255, 0, 0));
        skin.Add(kPicPeakOff, 39, 20, QColor(100, 0, 0));
        skin.Add(kPicLowShelfOn, 39, 20, QColor(0, 255, 0));
        skin.Add(kPicLowShelfOff, 39, 20, QColor(0, 100, 0));
        skin.Add(kPicHighShelfOn, 39, 20, QColor(0, 0, 255));
        skin.Add(kPicHighShelfOff, 39, 20, QColor(0, 0, 100));
        skin.Add(kPicPassActive, 39, 20, Qt::gray);
        skin.Add(kPicPassBypassed, 39, 20, Qt::yellow);
        eq.SetSkin(skin.shared);
        eq.Place(rects);
        // Binds to the bytes inside image, so later writes to the image reach the control without
        // a new Bind; its fields follow at the next UpdateText.
        eq.Bind(Record(), '.');
        // The values are gain, frequency index, bandwidth step, type, on flag and reserved byte.
        // The reserved byte is not zero, so a test can tell that an edit left it alone.
        SetBand({0, 150, 19, kBandPeak, kBandActive, 0x5A});
    }

    uint8_t* Record() { return &image.bytes[BandOffset(kBand)]; }
    EqBand Stored() const { return Band(image, kBand); }
    // Writes past the control, as a file load would, then refreshes the fields. Clearing changed
    // last means that a later true comes from the input under test.
    void SetBand(const EqBand& band) {
        WriteEqBand(image, BandOffset(kBand), band);
        eq.UpdateText();
        eq.changed = false;
    }
    // Returns whether the press was taken. The release always follows, so no drag or held button
    // carries over into the next step.
    bool Press(const layout::Rect& r) {
        const QPoint p = Centre(r);
        const bool took = eq.MouseDown(p.x(), p.y());
        eq.MouseUp();
        return took;
    }
    // A delta of 120 is one notch, and positive values step upwards.
    void Wheel(int delta, const layout::Rect& r) {
        const QPoint p = Centre(r);
        eq.MouseWheel(delta, p.x(), p.y());
    }
    // Goes to whichever field is selected, so a test presses the field first.
    void Type(const std::string& text) {
        for (char ch : text) eq.KeyPress(ch);
    }
    QImage Painted() {
        QImage page(1000, 600, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::black);
        QPainter p(&page);
        eq.Paint(p);
        return page;
    }
};

TEST_F(BandFixture, UpdateTextShowsTheRecord) {
    // Gain is stored in tenths of a decibel, so -35 reads "-3.5". Index 275 is labelled "4K00" and
    // bandwidth step 19 is 1.00 octave.
    SetBand({-35, 275, 19, kBandPeak, kBandActive, 0});
    EXPECT_EQ(eq.value, -35);
    EXPECT_EQ(eq.valueField.Text(), "-3.5");
    EXPECT_EQ(eq.freqField.Text(), "4K00");
    EXPECT_EQ(eq.bandwidthField.Text(), "1.00");

    // Binding again with a comma changes the decimal sign of gain and bandwidth; the frequency
    // label has none to change.
    eq.Bind(Record(), ',');
    eq.UpdateText();
    EXPECT_EQ(eq.valueField.Text(), "-3,5");
    EXPECT_EQ(eq.bandwidthField.Text(), "1,00");
}

TEST_F(BandFixture, TypeButtonsChangeOnlyTheTypeAndTheShelfLimitedIndex) {
    struct Case {
        const char* what;
        uint8_t type;
        uint16_t index;
        uint8_t pressed;
        uint8_t expectedType;
        uint16_t expectedIndex;
        bool changed;
    };
    // A low shelf may go up to index 275 and a high shelf down to 203. Changing type pulls an
    // index outside its range to the nearest limit, so 300 becomes 275 and 100 becomes 203, while
    // an index already in range stays put.
    const Case cases[] = {
        {"peak at 300 to low shelf: 4 kHz at most", kBandPeak, 300, kBandLowShelf, kBandLowShelf,
         275, true},
        {"peak at 100 to high shelf: 1 kHz at least", kBandPeak, 100, kBandHighShelf,
         kBandHighShelf, 203, true},
        {"peak at 300 to high shelf: in range", kBandPeak, 300, kBandHighShelf, kBandHighShelf, 300,
         true},
        {"low shelf to peak: no limit", kBandLowShelf, 275, kBandPeak, kBandPeak, 275, true},
        {"high shelf at 203 to low shelf", kBandHighShelf, 203, kBandLowShelf, kBandLowShelf, 203,
         true},
        {"P on a peak: nothing changes", kBandPeak, 300, kBandPeak, kBandPeak, 300, false},
    };
    // Indexed by band type, so the order must follow the values of kBandPeak, kBandLowShelf and
    // kBandHighShelf.
    const layout::Rect buttons[] = {rects.peak, rects.lowShelf, rects.highShelf};
    for (const Case& c : cases) {
        // Gain, bandwidth and the reserved byte get distinctive values, so a button that rewrites
        // more than type and index is caught.
        SetBand({-60, c.index, 33, c.type, kBandActive, 0x5A});
        EXPECT_TRUE(Press(buttons[c.pressed])) << c.what << ": the press is taken";
        const EqBand after = Stored();
        EXPECT_EQ(after.BandType, c.expectedType) << c.what;
        EXPECT_EQ(after.FreqIndex, c.expectedIndex) << c.what;
        EXPECT_EQ(after.Gain, -60) << c.what;
        EXPECT_EQ(after.QIndex, 33) << c.what;
        EXPECT_EQ(after.EqReserved7, 0x5A) << c.what;
        // Pressing the button of the current type is still taken, but raises no change because the
        // record stays the same.
        EXPECT_EQ(eq.changed, c.changed) << c.what;
        EXPECT_EQ(eq.freqField.Text(), FormatFreqLabel(c.expectedIndex)) << c.what;
    }
}

TEST_F(BandFixture, PaintLightsExactlyTheButtonOfTheStoredType) {
    const layout::Rect buttons[] = {rects.peak, rects.lowShelf, rects.highShelf};
    const QColor on[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    const QColor off[] = {QColor(100, 0, 0), QColor(0, 100, 0), QColor(0, 0, 100)};
    // Type 7 belongs to none of the three buttons; a record holding it must leave them all unlit.
    for (uint8_t type : {kBandPeak, kBandLowShelf, kBandHighShelf, uint8_t{7}}) {
        SetBand({0, 250, 10, type, kBandActive, 0});
        const QImage page = Painted();
        for (std::size_t i = 0; i < kTypeButtonCount; ++i) {
            const QColor expected = i == type ? on[i] : off[i];
            EXPECT_EQ(page.pixelColor(Corner(buttons[i])), expected)
                << "type " << int(type) << " button " << i;
            EXPECT_EQ(eq.typeButtons[i].state, i == type);
        }
    }
}

TEST_F(BandFixture, TheBandwidthFieldShowsAndTakesPressesOnlyOnPeakBands) {
    SetBand({0, 250, 10, kBandLowShelf, kBandActive, 0});
    // Black is the page's own background, so nothing at all was painted where the field would be.
    EXPECT_EQ(Painted().pixelColor(Corner(rects.bandwidthField)), Qt::black);
    EXPECT_FALSE(Press(rects.bandwidthField));
    // Steps the hidden value from 10 to 11 and leaves the field selected, which is what makes the
    // typing below a real test.
    Wheel(120, rects.bandwidthField);  // the wheel selects it even while hidden
    ASSERT_EQ(Stored().QIndex, 11);
    Type("1.5");
    eq.KeyPress(kCharEnter);
    EXPECT_EQ(Stored().QIndex, 11) << "a hidden field takes no typing";

    Press(rects.peak);
    EXPECT_EQ(Stored().QIndex, 11) << "the hidden step comes back unchanged";
    // The normal picture, not the selected one: pressing P also ended the selection the wheel had
    // made.
    EXPECT_EQ(Painted().pixelColor(Corner(rects.bandwidthField)), QColor(Qt::darkBlue));
    EXPECT_TRUE(Press(rects.bandwidthField));
}

TEST_F(BandFixture, PassFlipsBandOnAndThePictureFollowsTheRecord) {
    EXPECT_EQ(Painted().pixelColor(Corner(rects.pass)), QColor(Qt::gray));
    EXPECT_TRUE(Press(rects.pass));
    EXPECT_EQ(Stored().BandOn, 0);
    EXPECT_TRUE(eq.changed);
    EXPECT_EQ(Painted().pixelColor(Corner(rects.pass)), QColor(Qt::yellow));

    eq.changed = false;
    EXPECT_TRUE(Press(rects.pass));
    EXPECT_EQ(Stored().BandOn, 1);
    EXPECT_TRUE(eq.changed);

    // Switched off elsewhere (a file load) without a repaint: the press still switches the
    // band on, from what the record says.
    WriteU8(image, BandOffset(kBand) + eq_band::BandOn, 0);
    // The control last stored 1 itself. Flipping that remembered value would write 0, so ending at
    // 1 proves that the press starts from the record.
    Press(rects.pass);
    EXPECT_EQ(Stored().BandOn, 1);
    EXPECT_EQ(Stored().EqReserved7, 0x5A);
}

// A file or a device may store any byte; everything else (chart, records sent) takes only 1
// as active, so PASS must show the others bypassed and switch them on with one press.
TEST_F(BandFixture, PassTakesEveryStoredValueButOneAsBypassed) {
    // The values are picked to catch shortcuts: 2 is non-zero without being 1, and 0xFF has its
    // lowest bit set, yet both count as bypassed. The press has to store exactly 1, not the old
    // byte with one bit flipped.
    const struct {
        uint8_t stored;
        QColor shown;
        uint8_t afterPress;
    } cases[] = {
        {0, Qt::yellow, 1}, {1, Qt::gray, 0}, {2, Qt::yellow, 1}, {0x80, Qt::yellow, 1},
        {0xFF, Qt::yellow, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stored));
        SetBand({0, 150, 19, kBandPeak, c.stored, 0x5A});
        EXPECT_EQ(Painted().pixelColor(Corner(rects.pass)), c.shown);
        EXPECT_TRUE(Press(rects.pass));
        EXPECT_EQ(Stored().BandOn, c.afterPress);
        EXPECT_TRUE(eq.changed);
        EXPECT_EQ(Painted().pixelColor(Corner(rects.pass)),
                  c.afterPress == kBandActive ? QColor(Qt::gray) : QColor(Qt::yellow));
    }
}

TEST_F(BandFixture, APressElsewhereChangesNothing) {
    // Comparing the whole image also catches a write that lands outside this band's record.
    const ParameterImage before = image;
    EXPECT_FALSE(eq.MouseDown(5, 590));
    eq.MouseUp();
    EXPECT_EQ(image, before);
    EXPECT_FALSE(eq.changed);
}

TEST_F(BandFixture, WheelStepsTheFieldUnderThePointerWithoutShelfLimits) {
    struct Case {
        const char* what;
        EqBand band;
        int delta;
        bool overFreq;
        uint16_t index;
        uint8_t step;
    };
    // Each full 120 is one step, and the result is held within 0 to 359 for the index and 0 to 59
    // for the bandwidth step: three notches up from 358 end at 359. A low shelf can reach 276 this
    // way, one past the limit that its type button and typed entry keep to.
    const Case cases[] = {
        {"low shelf at 275, one notch up", {0, 275, 10, kBandLowShelf, 1, 0}, 120, true, 276, 10},
        {"two notches down", {0, 100, 10, kBandPeak, 1, 0}, -240, true, 98, 10},
        {"index stops at 359", {0, 358, 10, kBandPeak, 1, 0}, 360, true, 359, 10},
        {"index stops at 0", {0, 1, 10, kBandPeak, 1, 0}, -360, true, 0, 10},
        {"half a notch: no step", {0, 100, 10, kBandPeak, 1, 0}, 60, true, 100, 10},
        {"hidden bandwidth of a shelf", {0, 100, 10, kBandHighShelf, 1, 0}, 120, false, 100, 11},
        {"step stops at 59", {0, 100, 58, kBandPeak, 1, 0}, 480, false, 100, 59},
        {"step stops at 0", {0, 100, 1, kBandPeak, 1, 0}, -480, false, 100, 0},
    };
    for (const Case& c : cases) {
        SetBand(c.band);
        Wheel(c.delta, c.overFreq ? rects.freqField : rects.bandwidthField);
        EXPECT_EQ(Stored().FreqIndex, c.index) << c.what;
        EXPECT_EQ(Stored().QIndex, c.step) << c.what;
        EXPECT_EQ(Stored().BandType, c.band.BandType) << c.what;
        // Raised even for half a notch, where the stored index stays at 100, so changed after a
        // wheel turn does not prove that a value moved.
        EXPECT_TRUE(eq.changed) << c.what;
        EXPECT_EQ(eq.freqField.selected(), c.overFreq) << c.what;
        EXPECT_EQ(eq.bandwidthField.selected(), !c.overFreq) << c.what;
        EXPECT_EQ(eq.freqField.Text(), FormatFreqLabel(c.index)) << c.what;
        EXPECT_EQ(eq.bandwidthField.Text(), FormatBandwidth(c.step, '.')) << c.what;
    }
    // Turning the wheel away from both fields clears the selection left by the last case.
    eq.MouseWheel(120, 5, 590);
    EXPECT_FALSE(eq.freqField.selected());
    EXPECT_FALSE(eq.bandwidthField.selected());
}

TEST_F(BandFixture, ArrowKeysStepTheSelectedFieldOnly) {
    SetBand({25, 200, 10, kBandPeak, 1, 0});
    Press(rects.freqField);
    // Three steps take 200 to 203, the first index labelled with 1K00 in these tests.
    for (int i = 0; i < 3; ++i) eq.KeyDown(kKeyUp);
    EXPECT_EQ(Stored().FreqIndex, 203);
    EXPECT_EQ(Stored().Gain, 25) << "the click deselected the fader";
    EXPECT_EQ(Stored().QIndex, 10);
    EXPECT_TRUE(eq.changed);
    EXPECT_EQ(eq.freqField.Text(), "1K00");

    Press(rects.bandwidthField);
    eq.KeyDown(kKeyDown);
    // Ignored, so the bandwidth step drops only once, from 10 to 9.
    eq.KeyDown(0x41);  // not an arrow: no rule
    EXPECT_EQ(Stored().QIndex, 9);
    EXPECT_EQ(Stored().FreqIndex, 203);

    SetBand({25, 0, 0, kBandPeak, 1, 0});
    Press(rects.freqField);
    // The index is unsigned, so a step below 0 without a check would wrap to a huge value.
    eq.KeyDown(kKeyDown);
    EXPECT_EQ(Stored().FreqIndex, 0);

    SetBand({25, 200, 10, kBandPeak, 1, 0});
    // Pressing and releasing the track without moving leaves the gain at 25; the key then adds a
    // single tenth of a decibel.
    Press(rects.gainTrack);
    eq.KeyDown(kKeyUp);
    EXPECT_EQ(Stored().Gain, 26) << "the fader answers after a press on its track";
    EXPECT_EQ(Stored().FreqIndex, 200);
}

// A shelf band's bandwidth selected by the wheel must not stay selected after a press
// elsewhere: the keys would change a value nobody sees.
TEST_F(BandFixture, APressEndsTheSelectionOfAHiddenBandwidth) {
    SetBand({0, 100, 10, kBandLowShelf, 1, 0});
    Wheel(120, rects.bandwidthField);
    ASSERT_EQ(Stored().QIndex, 11);
    // Moves the selection to the gain field, so the key that follows must not reach the bandwidth
    // step, which stays at the 11 set by the wheel.
    Press(rects.gainField);
    eq.KeyDown(kKeyUp);
    EXPECT_EQ(Stored().QIndex, 11);
}

TEST_F(BandFixture, TypedEntriesStoreThroughTheirRules) {
    struct Case {
        const char* what;
        EqBand band;
        // Names one rectangle of the column as a pointer to member, so a case can pick both where
        // to press and which field to read back.
        layout::Rect layout::BandRects::*field;
        const char* typed;
        EqBand expected;
        bool changed;
        const char* text;
    };
    using R = layout::BandRects;
    // An entry out of range is refused: the record stays, changed stays false and the old value is
    // shown again, as with "13" giving "+3.0". A frequency a shelf cannot take is moved to the
    // limit instead, so 6000 on a low shelf is stored as 275 and shown as "4K00".
    const Case cases[] = {
        {"gain",
         {0, 100, 10, kBandPeak, 1, 0},
         &R::gainField,
         "-6.5",
         {-65, 100, 10, 0, 1, 0},
         true,
         "-6.5"},
        {"gain above +12 dB refused",
         {30, 100, 10, kBandPeak, 1, 0},
         &R::gainField,
         "13",
         {30, 100, 10, 0, 1, 0},
         false,
         "+3.0"},
        {"frequency of a peak",
         {0, 100, 10, kBandPeak, 1, 0},
         &R::freqField,
         "1000",
         {0, 203, 10, 0, 1, 0},
         true,
         "1K00"},
        {"frequency of a low shelf: 4 kHz at most",
         {0, 100, 10, kBandLowShelf, 1, 0},
         &R::freqField,
         "6000",
         {0, 275, 10, 1, 1, 0},
         true,
         "4K00"},
        {"frequency of a high shelf: 1 kHz at least",
         {0, 250, 10, kBandHighShelf, 1, 0},
         &R::freqField,
         "100",
         {0, 203, 10, 2, 1, 0},
         true,
         "1K00"},
        {"bandwidth",
         {0, 100, 10, kBandPeak, 1, 0},
         &R::bandwidthField,
         "1.5",
         {0, 100, 29, 0, 1, 0},
         true,
         "1.50"},
        {"bandwidth above 3 octaves refused",
         {0, 100, 10, kBandPeak, 1, 0},
         &R::bandwidthField,
         "3.5",
         {0, 100, 10, 0, 1, 0},
         false,
         "0.55"},
    };
    for (const Case& c : cases) {
        SetBand(c.band);
        Press(rects.*c.field);
        Type(c.typed);
        eq.KeyPress(kCharEnter);
        // Compares the complete record, so an entry in one field that disturbs another is caught
        // too.
        EXPECT_EQ(Stored(), c.expected) << c.what;
        EXPECT_EQ(eq.changed, c.changed) << c.what;
        const CImgEdit& field = c.field == &R::gainField   ? eq.valueField
                                : c.field == &R::freqField ? eq.freqField
                                                           : eq.bandwidthField;
        EXPECT_EQ(field.Text(), c.text) << c.what;
        // The fader must agree with the stored gain after each entry, including refused ones and
        // those made in the other two fields.
        EXPECT_EQ(eq.value, c.expected.Gain) << c.what;
    }
}

TEST_F(BandFixture, APressElsewhereCommitsTheTypedFrequency) {
    Press(rects.freqField);
    Type("1000");
    EXPECT_EQ(Stored().FreqIndex, 150) << "nothing stored while typing";
    // Pressing another field is what commits: the typed 1000 is stored as index 203 without Enter.
    Press(rects.gainField);
    EXPECT_EQ(Stored().FreqIndex, 203);
    EXPECT_TRUE(eq.changed);
}

// Typed text that the wheel then replaced must not come back at the next commit.
TEST_F(BandFixture, AWheelStepSupersedesPendingTyping) {
    Press(rects.freqField);
    Type("20");
    // Steps from the stored index 150, not from the half-typed "20", and drops that text.
    Wheel(120, rects.freqField);
    ASSERT_EQ(Stored().FreqIndex, 151);
    // Would commit the "20" if it were still pending, and the index would leave 151.
    Press(rects.gainField);
    EXPECT_EQ(Stored().FreqIndex, 151);
    EXPECT_EQ(eq.freqField.Text(), FormatFreqLabel(151));
}

TEST_F(BandFixture, GainDragStoresEveryStepInTheRecord) {
    SetBand({0, 150, 19, kBandPeak, 1, 0x5A});
    const QPoint grip = Centre(rects.gainTrack);
    ASSERT_TRUE(eq.MouseDown(grip.x(), grip.y()));
    // A thousand pixels is far beyond the track, so the gain stops at the ends of its range, 120
    // above and -240 below, which is +12.0 and -24.0 dB.
    eq.MouseMove(grip.x(), grip.y() - 1000);
    EXPECT_EQ(Stored().Gain, 120);
    eq.MouseMove(grip.x(), grip.y() + 1000);
    EXPECT_EQ(Stored().Gain, -240);
    EXPECT_EQ(eq.valueField.Text(), "-24.0");
    EXPECT_TRUE(eq.changed);
    eq.MouseUp();
    eq.changed = false;
    // The release ended the drag, so moving the pointer back over the track must not touch the
    // record.
    eq.MouseMove(grip.x(), grip.y());
    EXPECT_EQ(Stored().Gain, -240);
    EXPECT_FALSE(eq.changed);
    EXPECT_EQ(Stored().EqReserved7, 0x5A);
}

TEST_F(BandFixture, ChartDragFollowUpAndFlatten) {
    SetBand({40, 300, 10, kBandLowShelf, 1, 0});  // as a chart drag leaves it
    // Applies the shelf limit that the drag skipped: 300 is too high for a low shelf and becomes
    // 275.
    eq.AfterChartDrag();
    EXPECT_EQ(Stored().FreqIndex, 275);
    EXPECT_EQ(eq.freqField.Text(), "4K00");
    EXPECT_EQ(eq.value, 40);
    EXPECT_TRUE(eq.changed);

    eq.changed = false;
    EXPECT_TRUE(eq.Flatten());
    EXPECT_EQ(Stored().Gain, 0);
    EXPECT_EQ(eq.valueField.Text(), "+0.0");
    EXPECT_TRUE(eq.changed);
    eq.changed = false;
    // The return value tells whether the gain had to change, so a caller can leave out bands that
    // were already flat.
    EXPECT_FALSE(eq.Flatten()) << "a band already at 0 raises nothing";
    EXPECT_FALSE(eq.changed);
}

TEST(BandUnbound, AControlWithoutRecordNeverWrites) {
    test::EnsureApplication();
    CImgEQ eq;
    eq.Place(layout::bandColumn({60, 134}));
    const layout::BandRects r = layout::bandColumn({60, 134});
    // No record was bound, yet hits are still reported as taken; only the storing is left out, and
    // Band gives a default record.
    EXPECT_TRUE(eq.MouseDown(r.pass.x + 5, r.pass.y + 5));
    EXPECT_TRUE(eq.MouseDown(r.lowShelf.x + 5, r.lowShelf.y + 5));
    eq.MouseWheel(120, r.freqField.x + 5, r.freqField.y + 5);
    EXPECT_FALSE(eq.Flatten());
    EXPECT_EQ(eq.Band(), EqBand{});
}

TEST(ShelfLimits, ByBandType) {
    EXPECT_EQ(ShelfLimitedIndex(kBandPeak, 0), 0);
    EXPECT_EQ(ShelfLimitedIndex(kBandPeak, 359), 359);
    EXPECT_EQ(ShelfLimitedIndex(kBandLowShelf, 276), 275);
    EXPECT_EQ(ShelfLimitedIndex(kBandLowShelf, 0), 0);
    EXPECT_EQ(ShelfLimitedIndex(kBandHighShelf, 202), 203);
    EXPECT_EQ(ShelfLimitedIndex(kBandHighShelf, 359), 359);
    // A peak has no shelf limit, but the index is still held to the table's range, so 1000 comes
    // back as 359.
    EXPECT_EQ(ShelfLimitedIndex(kBandPeak, 1000), 359) << "a damaged index comes back in range";
}

}  // namespace
}  // namespace kdsp
