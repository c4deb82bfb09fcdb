// The committed backgrounds must agree with the control-position table: a fader slot under
// every fader's cap path, a clear screen under every chart, a light plate under the version
// text that the editor prints in black.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <string>

#include "ui/layout/page_layout.h"
#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {
namespace {

using namespace layout;

int lightness(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y)).lightness();
}

// The slot runs down the middle of the track, between the highest and lowest cap centres.
void expectSlot(const QImage& background, const Rect& track, int capHeight,
                const std::string& what) {
    const int x = track.x + track.w / 2 - 1;
    for (int y : {track.y + capHeight / 2, track.y + track.h / 2, track.bottom() - capHeight / 2})
        EXPECT_LT(lightness(background, x, y), 25) << what << " at y " << y;
}

const QImage& background(const SkinPictures& pictures, int number) {
    const QImage* image = pictures.picture(number);
    if (image == nullptr) throw std::runtime_error("missing background");
    return *image;
}

TEST(SkinArt, MainPageShowsASlotUnderEveryFader) {
    const SkinPictures pictures = SkinPictures::loadBuiltIn();
    const QImage& page = background(pictures, kPicMainBackground);
    for (const auto& c : main_page::kMixColumns)
        expectSlot(page, main_page::fader(c.faderX).track, kLargeCapSize.h,
                   "mix fader " + std::to_string(c.faderX));
    for (const auto& m : main_page::kMasterFaders)
        expectSlot(page, main_page::fader(m.faderX).track, kLargeCapSize.h, std::string(m.label));
}

TEST(SkinArt, ModulePagesShowASlotUnderEveryFaderAndAClearChart) {
    const SkinPictures pictures = SkinPictures::loadBuiltIn();
    for (const ModulePage* page : kModulePageLayouts) {
        SCOPED_TRACE(std::string(page->title));
        const QImage& art = background(pictures, BackgroundPictureOf(page->id));
        for (std::size_t i = 0; i < page->bandX.size(); ++i)
            expectSlot(art, page->band(i).gainTrack, kLargeCapSize.h,
                       "band " + std::to_string(i + 1));
        for (const FaderPlace& f : page->faders)
            expectSlot(art, f.rects().track, kSmallCapSize.h, std::string(f.label));
        // The chart draws its own grid and labels: below the screen's top bevel its area
        // carries no printing.
        const Rect& c = page->chart;
        const QRgb screen = art.pixel(c.x + c.w / 2, c.y + c.h / 2);
        for (int y = c.y + 44; y < std::min(c.bottom(), art.height()); y += 17)
            for (int x = c.x + 3; x < std::min(c.right(), art.width()); x += 29)
                ASSERT_EQ(art.pixel(x, y), screen) << "chart area printed at " << x << "," << y;
    }
}

// The Equalizer frame closes between the band fields and the chart: under the middle of the
// last band's bandwidth field, a border row lighter than the panel lies above the screen.
TEST(SkinArt, EqualizerFrameClosesAboveTheChart) {
    const SkinPictures pictures = SkinPictures::loadBuiltIn();
    for (const ModulePage* page : kModulePageLayouts) {
        SCOPED_TRACE(std::string(page->title));
        const QImage& art = background(pictures, BackgroundPictureOf(page->id));
        const Rect field = page->band(page->bandX.size() - 1).bandwidthField;
        const int x = field.x + field.w / 2;
        int brightest = 0;
        for (int y = field.bottom(); y < page->chart.y; ++y)
            brightest = std::max(brightest, lightness(art, x, y));
        EXPECT_GT(brightest, lightness(art, x, field.bottom()) + 25);
    }
}

TEST(SkinArt, VersionTextSitsOnALightPlate) {
    const SkinPictures pictures = SkinPictures::loadBuiltIn();
    const QImage& page = background(pictures, kPicMainBackground);
    const Point at = main_page::kVersionText;
    for (int dx : {0, 20, 40})
        for (int dy : {0, 6, 11}) EXPECT_GT(lightness(page, at.x + dx, at.y + dy), 150);
}

}  // namespace
}  // namespace kdsp
