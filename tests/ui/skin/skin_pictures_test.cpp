/*
 * Checks the store of skin pictures that the pages draw from. The built-in set is loaded and
 * compared with the picture table, entry by entry, for size and an alpha channel, and the pictures
 * of two-state controls are compared in pairs. A store that starts empty then shows what a lookup
 * gives before an insert, after it, and after a null image takes the picture's place.
 */
#include "ui/skin/skin_pictures.h"

#include <gtest/gtest.h>

#include <set>

#include "ui/skin/picture_ids.h"

namespace kdsp {
namespace {

TEST(SkinPictures, EveryBuiltInPictureDecodesAtItsExactSize) {
    const SkinPictures pictures = SkinPictures::loadBuiltIn();
    std::set<int> numbers;
    for (const PictureInfo& info : kSkinPictures) {
        SCOPED_TRACE(info.number);
        // insert() reports false in second when the number is already in the set, which exposes a
        // duplicate entry.
        EXPECT_TRUE(numbers.insert(info.number).second) << "number listed twice";
        const QImage* image = pictures.picture(info.number);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), info.width);
        EXPECT_EQ(image->height(), info.height);
        EXPECT_TRUE(image->hasAlphaChannel());
    }
    // The fixed count makes adding or dropping a table entry a deliberate change here too.
    EXPECT_EQ(numbers.size(), 43u);
}

// Buttons that show a state must look different in each state; identical pictures would
// leave the user without feedback.
TEST(SkinPictures, TwoStatePicturesDiffer) {
    const SkinPictures pictures = SkinPictures::loadBuiltIn();
    const std::pair<int, int> pairs[] = {
        {kPicMenuReleased, kPicMenuPressed},
        {kPicPageButtonReleased, kPicPageButtonPressed},
        {kPicMuteSounding, kPicMuteMuted},
        {kPicSourceOn, kPicSourceOff},
        {kPicMainFieldSelected, kPicMainFieldNormal},
        {kPicLargeCapActive, kPicLargeCapNormal},
        {kPicKnobNormal, kPicKnobSelected},
        {kPicLinkConnected, kPicLinkDisconnected},
        {kPicEqPassReleased, kPicEqPassPressed},
        {kPicSmallCapActive, kPicSmallCapNormal},
        {kPicModuleFieldSelected, kPicModuleFieldNormal},
        {kPicPeakOn, kPicPeakOff},
        {kPicLowShelfOn, kPicLowShelfOff},
        {kPicHighShelfOn, kPicHighShelfOff},
        {kPicPassActive, kPicPassBypassed},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a);
        const QImage* first = pictures.picture(a);
        const QImage* second = pictures.picture(b);
        // Both must exist before the next line compares them through their pointers.
        ASSERT_TRUE(first && second);
        EXPECT_NE(*first, *second);
    }
}

// A lookup that finds nothing returns a null pointer, for a known number as well as for -1.
TEST(SkinPictures, UnknownAndNullPicturesAreMissing) {
    SkinPictures pictures;
    EXPECT_EQ(pictures.picture(kPicLogo), nullptr);
    EXPECT_EQ(pictures.picture(-1), nullptr);

    QImage stand(4, 3, QImage::Format_ARGB32);
    stand.fill(Qt::red);
    pictures.insert(kPicLogo, stand);
    ASSERT_NE(pictures.picture(kPicLogo), nullptr);
    EXPECT_EQ(pictures.picture(kPicLogo)->size(), QSize(4, 3));

    // Replacing with an image that failed to decode leaves the slot empty, as a missing
    // resource would.
    pictures.insert(kPicLogo, QImage());
    EXPECT_EQ(pictures.picture(kPicLogo), nullptr);
}

}  // namespace
}  // namespace kdsp
