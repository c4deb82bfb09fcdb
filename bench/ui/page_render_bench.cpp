// Full recomposition of a main-page-like frame built from stand-in controls, whole and one
// class of controls at a time, to see where a full repaint spends its time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <array>

#include "bench/bench_application.h"
#include "ui/controls/entry_bindings.h"
#include "ui/controls/img_edit.h"
#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/page_frame.h"
#include "ui/controls/shared_fonts.h"
#include "ui/layout/page_layout.h"
#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {
namespace {

namespace mp = layout::main_page;

// The built-in skin, shared the way the main window shares it.
struct Skin {
    // The pictures and fonts live here because shared only points at them.
    SkinPictures pictures = SkinPictures::loadBuiltIn();
    SharedFonts fonts = MakeSharedFonts();
    PageShared shared;
    Skin() {
        // The callback captures this and the next line stores the address of fonts, so a Skin has
        // to stay where it was built and outlive the pages made from its shared. A copy would
        // still point into the original.
        shared.picture = [this](int n) { return pictures.picture(n); };
        shared.fonts = &fonts;
    }
};

// Holds its controls by value in one array per class. The constructor places them and enters them
// in the paint list; the arrays are public so that BM_MainPageByClass can empty that list and
// refill it with a single class.
class MainLikePage : public PageFrame {
  public:
    std::array<CImgBut, 6> mutes;
    std::array<CImgBut, 8> pageButtons;
    std::array<CImgBut, 14> sources;
    std::array<CImgEdit, 2> maxVolume;
    std::array<CImgBut, 3> frameButtons;
    // Fourteen mix columns followed by three master faders.
    std::array<CImgRoll, 17> faders;
    // Six delay knobs, then the kFbExKnob and kMusicInputKnob positions.
    std::array<CImgKonb, 8> knobs;

    explicit MainLikePage(const PageShared& s) : PageFrame(s, kPicMainBackground) {
        SetMainPageExtras();
        for (std::size_t i = 0; i < mutes.size(); ++i)
            Button(mutes[i], kPicMuteSounding, mp::kMuteButtons[i].origin);
        for (std::size_t i = 0; i < pageButtons.size(); ++i)
            Button(pageButtons[i], kPicPageButtonReleased, mp::kPageButtons[i].origin);
        for (std::size_t i = 0; i < sources.size(); ++i)
            Button(sources[i], kPicSourceOn,
                   mp::sourceButton(mp::kMixColumns[i].sourceButtonX).topLeft());
        Button(frameButtons[0], kPicClose, mp::kCloseButton);
        Button(frameButtons[1], kPicMinimise, mp::kMinimiseButton);
        Button(frameButtons[2], kPicMenuReleased, mp::kMenuButton);
        for (std::size_t i = 0; i < maxVolume.size(); ++i)
            Field(maxVolume[i], mp::kMaxVolumeFields[i]);
        for (std::size_t i = 0; i < faders.size(); ++i) {
            // Indexes 0 to 13 take the mix columns; 14 to 16 become 0 to 2 in kMasterFaders.
            const int x = i < 14 ? mp::kMixColumns[i].faderX : mp::kMasterFaders[i - 14].faderX;
            // The values differ from fader to fader, from 0 up to 48 for the last, so the caps
            // stand at different heights.
            Fader(faders[i], mp::fader(x), static_cast<int>(i * 3));
        }
        for (std::size_t i = 0; i < knobs.size(); ++i) {
            const bool delay = i < 6;
            const layout::Point at =
                delay ? mp::kDelayKnobs[i].origin : (i == 6 ? mp::kFbExKnob : mp::kMusicInputKnob);
            // Delay knobs get 0, 11 and so on up to 55. The last two wrap in Knob: 66 % 6 is 0 and
            // 77 % 6 is 5, the two ends of their range.
            Knob(knobs[i], at, delay, static_cast<int>(i * 11));
        }
        // The value fields of faders and knobs are not entered here, since they are members of
        // those controls.
        order()
            .paint.Add(frameButtons)
            .Add(mutes)
            .Add(maxVolume)
            .Add(pageButtons)
            .Add(faders)
            .Add(knobs)
            .Add(sources);
    }

  private:
    void Button(CImgBut& b, int picture, layout::Point at) {
        // Both states share one picture, so the look does not depend on state.
        b.pictureOn = b.pictureOff = shared().Picture(picture);
        b.state = true;
        b.PlaceAt(at.x, at.y);
    }
    void Field(CImgEdit& f, layout::Rect r) {
        f.x = r.x;
        f.y = r.y;
        f.w = r.w;
        f.h = r.h;
        f.pictureOn = f.pictureOff = shared().Picture(kPicMainFieldNormal);
        f.font = &shared().fonts->value;
        f.SetText("55");
    }
    void Fader(CImgRoll& f, layout::FaderRects r, int value) {
        f.x = r.track.x;
        f.y = r.track.y;
        f.w = r.track.w;
        f.h = r.track.h;
        f.max = f.limit = 50;
        // The modulus is one more than max, which keeps any non-negative value within 0 to 50.
        f.value = value % 51;
        f.pictureOn = f.pictureOff = shared().Picture(kPicLargeCapNormal);
        // Field leaves the text "55" behind, so UpdateText has to come after it, and also after
        // the value and the formatter are set.
        Field(f.valueField, r.field);
        f.formatCallback = IntegerFormat();
        f.UpdateText();
    }
    void Knob(CImgKonb& k, layout::Point at, bool delay, int value) {
        k.x = at.x;
        k.y = at.y;
        k.w = layout::kKnobSize.w;
        k.h = layout::kKnobSize.h;
        k.max = delay ? 100 : 5;
        // Needs max from the line above: a delay knob wraps at 101, the others at 6.
        k.value = value % (k.max + 1);
        k.pictureNormal = k.pictureSelected = shared().Picture(kPicKnobNormal);
        // Only delay knobs show their value, yet the field below is set up for all eight, with the
        // delay knob's rectangles.
        k.showValue = delay;
        const auto rects = mp::delayKnob(at);
        Field(k.valueField, rects.field);
        k.formatCallback = IntegerFormat();
        k.UpdateText();
    }
};


void BM_MainLikePageRepaint(benchmark::State& state) {
    // The application has to exist before the skin, because Qt fonts need it. The skin in turn is
    // declared before the page, so it is destroyed after it.
    bench::Application();
    Skin skin;
    MainLikePage page(skin.shared);
    // The argument is a percentage, as benchmark arguments are integers: 200 gives a ratio of 2.0.
    const qreal ratio = static_cast<qreal>(state.range(0)) / 100.0;
    for (auto _ : state) {
        const QImage& frame = page.ComposeSurface(ratio);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_MainLikePageRepaint)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same frame with one class of controls at a time (0: background and extras only,
// 1: buttons, 2: faders with their fields, 3: knobs with their fields, 4: stand-alone
// fields), to see where a full repaint spends its time.
void BM_MainPageByClass(benchmark::State& state) {
    bench::Application();
    Skin skin;
    MainLikePage page(skin.shared);
    ControlList& paint = page.order().paint;
    // Drops what the constructor entered, so that only the class chosen below is painted. The
    // controls themselves stay built and placed.
    paint.clear();
    switch (state.range(0)) {
        case 1:
            paint.Add(page.mutes).Add(page.pageButtons).Add(page.sources).Add(page.frameButtons);
            break;
        case 2:
            paint.Add(page.faders);
            break;
        case 3:
            paint.Add(page.knobs);
            break;
        case 4:
            paint.Add(page.maxVolume);
            break;
        // Class 0 leaves the list empty, which gives the base cost to subtract from the other
        // classes.
        default:
            break;
    }
    const qreal ratio = static_cast<qreal>(state.range(1)) / 100.0;
    for (auto _ : state) {
        const QImage& frame = page.ComposeSurface(ratio);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
// Every class runs at both ratios, ten runs in all; 2/200, for example, is the faders at ratio
// 2.0.
BENCHMARK(BM_MainPageByClass)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {100, 200}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kdsp
