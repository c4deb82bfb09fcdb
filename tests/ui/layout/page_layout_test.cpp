#include "ui/layout/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kdsp::layout {
namespace {

struct Placed {
    std::string name;
    Rect rect;
    int control;  // rectangles of one control may touch or overlap each other
};

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const Rect& r, Size page) {
    return r.x >= 0 && r.y >= 0 && r.right() <= page.w && r.bottom() <= page.h;
}

std::vector<Placed> mainPageRects() {
    using namespace main_page;
    std::vector<Placed> out;
    int id = 0;
    for (const auto& c : kMixColumns) {
        const auto f = fader(c.faderX);
        out.push_back({"mix fader " + std::string(c.source), f.track, id});
        out.push_back({"mix field " + std::string(c.source), f.field, id++});
        out.push_back({"source " + std::string(c.source), sourceButton(c.sourceButtonX), id++});
    }
    for (const auto& m : kMasterFaders) {
        const auto f = fader(m.faderX);
        out.push_back({"master " + std::string(m.label), f.track, id});
        out.push_back({"master field " + std::string(m.label), f.field, id++});
    }
    for (const auto& k : kDelayKnobs) {
        const auto r = delayKnob(k.origin);
        out.push_back({"delay knob", r.knob, id});
        out.push_back({"delay field", r.field, id++});
    }
    for (const auto& m : kMuteButtons)
        out.push_back({"mute", rectAt(m.origin, kMuteButtonSize), id++});
    // The Control group's four page buttons stand 38 pixels apart, so their 42-pixel
    // pictures share 4 pixels of transparent margin; the button art keeps its body clear.
    for (const auto& p : kPageButtons) {
        const bool control = p.label != "Setup";  // Music, Mic, Echo, Rev
        out.push_back({control ? "control page" : "page", rectAt(p.origin, kPageButtonSize), id++});
    }
    for (const auto& r : kMaxVolumeFields) out.push_back({"max volume", r, id++});
    out.push_back({"music input", rectAt(kMusicInputKnob, kKnobSize), id++});
    out.push_back({"fb-ex", rectAt(kFbExKnob, kKnobSize), id++});
    out.push_back({"menu", rectAt(kMenuButton, kMenuButtonSize), id++});
    out.push_back({"close", rectAt(kCloseButton, kFrameButtonSize), id++});
    out.push_back({"minimise", rectAt(kMinimiseButton, kFrameButtonSize), id++});
    out.push_back({"link", kLinkPicture, id++});
    out.push_back({"logo", rectAt(kLogo, kLogoSize), id++});
    return out;
}

std::vector<Placed> modulePageRects(const ModulePage& page) {
    std::vector<Placed> out;
    int id = 0;
    out.push_back({"return", rectAt(page.returnButton, kFrameButtonSize), id++});
    out.push_back({"eqpass", rectAt(page.eqPassButton, kEqPassButtonSize), id++});
    for (std::size_t i = 0; i < page.bandX.size(); ++i) {
        const auto b = page.band(i);
        const std::string n = "band " + std::to_string(i + 1);
        for (const Rect& r : {b.gainTrack, b.gainField, b.freqField, b.bandwidthField})
            out.push_back({n, r, id});
        for (const Rect& r : {b.pass, b.peak, b.lowShelf, b.highShelf}) out.push_back({n, r, id});
        ++id;
    }
    for (const auto& f : page.faders) {
        out.push_back({std::string(f.label), f.rects().track, id});
        out.push_back({std::string(f.label) + " field", f.rects().field, id++});
    }
    for (const auto& k : page.knobs) out.push_back({"knob", k.rect(), id++});
    if (page.hasLogo) out.push_back({"logo", rectAt(page.logo, kLogoSize), id++});
    return out;
}

void expectNoOverlapAndInside(const std::vector<Placed>& rects, Size page,
                              const std::string& pageName) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(inside(rects[i].rect, page)) << pageName << ": " << rects[i].name;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (rects[i].control == rects[j].control) continue;
            if (rects[i].name == "control page" && rects[j].name == "control page") continue;
            EXPECT_FALSE(overlaps(rects[i].rect, rects[j].rect))
                << pageName << ": " << rects[i].name << " overlaps " << rects[j].name;
        }
    }
}

// A mistyped coordinate usually lands one control on another or off the window.
TEST(PageLayout, NoTwoControlsOverlapAndAllLieInsideTheWindow) {
    expectNoOverlapAndInside(mainPageRects(), kPageSize, "main");
    for (const ModulePage* page : kModulePageLayouts)
        expectNoOverlapAndInside(modulePageRects(*page), page->size, std::string(page->title));
}

// The chart is painted last, over whatever it covers, and the Equalizer frame closes in the
// strip between the band fields and the chart: a field that reaches the chart loses rows, a
// chart that runs past the window loses its frequency labels.
TEST(PageLayout, ChartsEndAtTheWindowBottomClearOfTheBandFields) {
    constexpr int kFrameStrip = 3;  // the frame's padding and bottom edge
    for (const ModulePage* page : kModulePageLayouts) {
        SCOPED_TRACE(std::string(page->title));
        EXPECT_EQ(page->chart.bottom(), page->size.h);
        for (const Placed& p : modulePageRects(*page)) {
            if (p.rect.y >= page->chart.y) ADD_FAILURE() << p.name << " lies in the chart";
            EXPECT_LE(p.rect.bottom() + kFrameStrip, page->chart.y) << p.name;
        }
    }
}

TEST(PageLayout, PlacementRulesGiveTheDocumentedRectangles) {
    const auto mix = main_page::fader(23);
    EXPECT_EQ(mix.track, (Rect{23, 355, 20, 175}));
    EXPECT_EQ(mix.field, (Rect{16, 337, 32, 18}));
    // The master fader fields are given explicitly; the rule must agree with them.
    EXPECT_EQ(main_page::fader(679).field.topLeft(), (Point{672, 337}));
    EXPECT_EQ(main_page::fader(772).field.topLeft(), (Point{765, 337}));

    const auto knob = main_page::delayKnob({115, 91});
    EXPECT_EQ(knob.knob, (Rect{115, 91, 33, 33}));
    EXPECT_EQ(knob.field, (Rect{111, 131, 32, 18}));

    const auto column = faderColumn({732, 147});
    EXPECT_EQ(column.track, (Rect{732, 147, 10, 145}));
    EXPECT_EQ(column.field, (Rect{718, 121, 38, 20}));

    const auto band = bandColumn({60, 134});
    EXPECT_EQ(band.gainTrack, (Rect{60, 134, 20, 166}));
    EXPECT_EQ(band.gainField, (Rect{51, 116, 38, 20}));
    EXPECT_EQ(band.freqField, (Rect{51, 306, 38, 20}));
    EXPECT_EQ(band.bandwidthField, (Rect{51, 334, 38, 20}));
    EXPECT_EQ(band.pass, (Rect{51, 7, 39, 20}));
    EXPECT_EQ(band.peak, (Rect{51, 27, 39, 20}));
    EXPECT_EQ(band.lowShelf, (Rect{51, 47, 39, 20}));
    EXPECT_EQ(band.highShelf, (Rect{51, 67, 39, 20}));
    // The type buttons stay at the same window heights whatever the band's y.
    EXPECT_EQ(bandColumn({73, 121}).pass, (Rect{64, 7, 39, 20}));

    EXPECT_EQ(kMicEqualizerPage.band(0).bandwidthField, (Rect{51, 329, 38, 20}));
    EXPECT_EQ(kMainOutputPage.band(4).bandwidthField, (Rect{333, 329, 38, 20}));
}

TEST(PageLayout, ModulePagesHoldTheirControlCountsInWindowOrder) {
    struct Expect {
        Page id;
        std::size_t bands, faders, knobs;
        int width;
    };
    const Expect table[] = {
        {Page::MicEq, 15, 5, 0, 999},       {Page::MainOutput, 5, 5, 2, 999},
        {Page::CenterOutput, 5, 6, 4, 999}, {Page::SurroundOutput, 5, 5, 2, 999},
        {Page::SubOutput, 5, 7, 4, 1055},   {Page::MusicEq, 7, 0, 0, 999},
        {Page::EchoEffect, 3, 8, 0, 999},   {Page::ReverbEffect, 3, 5, 0, 999},
    };
    for (const auto& e : table) {
        const ModulePage& page = modulePage(e.id);
        SCOPED_TRACE(std::string(page.title));
        EXPECT_EQ(page.id, e.id);
        EXPECT_EQ(page.bandX.size(), e.bands);
        EXPECT_EQ(page.faders.size(), e.faders);
        EXPECT_EQ(page.knobs.size(), e.knobs);
        EXPECT_EQ(page.size.w, e.width);
    }
    EXPECT_EQ(main_page::kMixColumns.size(), 14u);
}

TEST(PageLayout, CapOffsetPutsMaxAtTopAndMinAtBottomRoundingUp) {
    const Rect track = main_page::fader(679).track;  // 135 pixels of travel
    EXPECT_EQ(capOffset(track, kLargeCapSize.h, 60, 0, 60), 0);
    EXPECT_EQ(capOffset(track, kLargeCapSize.h, 0, 0, 60), 135);
    EXPECT_EQ(capOffset(track, kLargeCapSize.h, 55, 0, 60), 12);  // 11.25 rounds up
    const Rect gain = bandColumn({60, 134}).gainTrack;            // 126 pixels, -240..120
    EXPECT_EQ(capOffset(gain, kLargeCapSize.h, 0, -240, 120), 42);
    EXPECT_EQ(capOffset(gain, kLargeCapSize.h, -240, -240, 120), 126);
    // A stored value beyond the scale keeps the cap on its track; a scale without a range
    // and a track shorter than its cap leave it at the top.
    EXPECT_EQ(capOffset(gain, kLargeCapSize.h, 130, -240, 120), 0);
    EXPECT_EQ(capOffset(gain, kLargeCapSize.h, -300, -240, 120), 126);
    EXPECT_EQ(capOffset(gain, kLargeCapSize.h, 5, 5, 5), 0);
    EXPECT_EQ(capOffset({0, 0, 20, 30}, kLargeCapSize.h, 0, 0, 60), 0);
}

TEST(PageLayout, KnobAngleSpreadsPositionsOverThreeHundredDegrees) {
    EXPECT_DOUBLE_EQ(knobAngleDegrees(0, 0, 4), -150.0);
    EXPECT_DOUBLE_EQ(knobAngleDegrees(1, 0, 4), -75.0);
    EXPECT_DOUBLE_EQ(knobAngleDegrees(2, 0, 4), 0.0);
    EXPECT_DOUBLE_EQ(knobAngleDegrees(4, 0, 4), 150.0);
    EXPECT_DOUBLE_EQ(knobAngleDegrees(2, 0, 5), -30.0);
    EXPECT_DOUBLE_EQ(knobAngleDegrees(1, 0, 2), 0.0);
    EXPECT_DOUBLE_EQ(knobAngleDegrees(0, 0, 0), -150.0);  // no range: the knob's start
}

}  // namespace
}  // namespace kdsp::layout
