// The undo history: steps keep only the bytes they changed and give them back exactly, undo
// and redo walk the steps in order, a new step drops what was undone, the depth is kept.
#include "core/image_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace kdsp {
namespace {

// The image is taken by value, so the caller's copy stays as it was. The checked at() makes an
// offset outside the image throw instead of writing past the array.
ParameterImage With(std::vector<std::pair<std::size_t, uint8_t>> bytes,
                    ParameterImage image = DefaultImage()) {
    for (auto [at, value] : bytes) image.bytes.at(at) = value;
    return image;
}

TEST(ImageDifference, GivesBackBothSidesAndNamesOnlyTheChangedBytes) {
    const ParameterImage before = DefaultImage();
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, uint8_t>> changes;
        std::vector<std::size_t> written;
    };
    const std::vector<Case> cases = {
        {"one byte", {{offset::EchoLevel, 7}}, {offset::EchoLevel}},
        {"first and last byte", {{0, 0x11}, {kImageSize - 1, 0x22}}, {0, kImageSize - 1}},
        {"bytes two apart share a run", {{100, 1}, {103, 2}}, {100, 103}},
        {"far apart", {{100, 1}, {300, 2}}, {100, 300}},
    };
    for (const Case& c : cases) {
        ParameterImage after = before;
        // XOR with a non-zero value flips at least one bit whatever the default byte holds, so
        // each listed byte really changes. Plain assignment could hit the default value and leave
        // nothing to record.
        for (auto [at, value] : c.changes)
            after.bytes[at] = static_cast<uint8_t>(before.bytes[at] ^ value);
        const ImageDifference diff = ImageDifference::Between(before, after);
        ParameterImage image = after;
        // Starting from the after image, ApplyOld must restore before, and ApplyNew must then
        // bring after back. The returned offsets leave out unchanged bytes: changes at 100 and 103
        // give {100, 103}, although 101 and 102 lie between them in the same run.
        EXPECT_EQ(diff.ApplyOld(image), c.written) << c.what;
        EXPECT_EQ(image, before) << c.what;
        EXPECT_EQ(diff.ApplyNew(image), c.written) << c.what;
        EXPECT_EQ(image, after) << c.what;
    }
    EXPECT_TRUE(ImageDifference::Between(before, before).empty());
}

TEST(ImageHistory, UndoAndRedoWalkTheStepsInOrder) {
    const ParameterImage a = DefaultImage();
    const ParameterImage b = With({{offset::EchoLevel, 5}}, a);
    const ParameterImage c = With({{offset::ReverbTime, 9}}, b);
    ImageHistory history;
    history.Record("Echo level", a, b);
    history.Record("Reverb time", b, c);
    ParameterImage live = c;
    EXPECT_EQ(history.undoLabel(), "Reverb time");
    EXPECT_EQ(history.Undo(live), std::vector<std::size_t>{offset::ReverbTime});
    EXPECT_EQ(live, b);
    EXPECT_EQ(history.redoLabel(), "Reverb time");
    EXPECT_EQ(history.undoLabel(), "Echo level");
    history.Undo(live);
    EXPECT_EQ(live, a);
    EXPECT_FALSE(history.canUndo());
    // With no step left, undo reports no written bytes and leaves the image alone, so a caller may
    // call it without asking canUndo() first.
    EXPECT_TRUE(history.Undo(live).empty());
    EXPECT_EQ(live, a);
    history.Redo(live);
    history.Redo(live);
    EXPECT_EQ(live, c);
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.Redo(live).empty());
}

TEST(ImageHistory, NewStepAfterUndoDropsTheRedoList) {
    const ParameterImage a = DefaultImage();
    const ParameterImage b = With({{offset::EchoLevel, 5}}, a);
    const ParameterImage other = With({{offset::SubDecay, 3}}, a);
    ImageHistory history;
    history.Record("Echo level", a, b);
    ParameterImage live = b;
    history.Undo(live);
    // The undo has put live back to a, which is where this new step starts. The undone echo step
    // is dropped, leaving the sub decay step as the one that can be undone.
    history.Record("Sub decay", a, other);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 1u);
    // An unchanged image is no step and keeps the redo list.
    history.Undo(live);
    history.Record("nothing", a, a);
    EXPECT_TRUE(history.canRedo());
}

TEST(ImageHistory, KeepsTheNewestStepsUpToItsDepth) {
    ImageHistory history(3);
    ParameterImage live = DefaultImage();
    // Five steps go into a history that holds three, so steps 1 and 2 fall off. Undoing 5, 4 and 3
    // ends at the value step 3 started from, which is 2.
    for (uint8_t v = 1; v <= 5; ++v) {
        const ParameterImage before = live;
        live.bytes[offset::EchoLevel] = v;
        history.Record("step " + std::to_string(v), before, live);
    }
    EXPECT_EQ(history.undoCount(), 3u);
    while (history.canUndo()) history.Undo(live);
    EXPECT_EQ(live.bytes[offset::EchoLevel], 2);  // the two oldest steps are gone
}

TEST(ImageHistory, ThousandSmallStepsStayFarBelowTwoMegabytes) {
    ImageHistory history;
    ParameterImage live = DefaultImage();
    for (int i = 0; i < 1000; ++i) {
        const ParameterImage before = live;
        // The cast wraps from 255 to 0, but neighbouring values still differ, so each pass records
        // a real step and none is skipped as unchanged.
        live.bytes[BandOffset(2) + eq_band::Gain] = static_cast<uint8_t>(i + 1);
        history.Record("Mic EQ band 3 gain", before, live);
    }
    EXPECT_EQ(history.undoCount(), kHistoryDepth);
    EXPECT_LT(history.memoryBytes(), 2u * 1024 * 1024);
}

}  // namespace
}  // namespace kdsp
