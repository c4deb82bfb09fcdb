// The four output pages: Main, Center, Surround and Subwoofer Output. Each edits one output
// channel of the processor: a five-band equalizer over a response chart, a compressor
// (Threshold, Attack Time, Release Time, Ratio), a high-pass filter (frequency fader,
// filter-type knob, slope knob) and, on the Center and Subwoofer pages, a low-pass filter of
// the same shape; the Subwoofer page adds a Decay fader.
//
// The four pages are one class, OutputPage, built from the page's layout and its channel
// binding; the window classes only name the channel. Every control writes the live image at
// once and raises its changed flag; the page plugs every flag into the transmit scheduler.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "ui/controls/img_eq.h"
#include "ui/controls/img_konb.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/response_chart.h"
#include "ui/pages/module_pages.h"
#include "ui/pages/output_bindings.h"

namespace kdsp {

class OutputPage : public ModulePageFrame {
    Q_OBJECT

  public:
    OutputPage(const PageShared& env, Page form, QWidget* parent = nullptr);

    const output_page::ChannelBinding& channel() const { return channel_; }
    bool hasLpf() const { return channel_.lpf.has_value(); }
    bool hasDecay() const;

    // The page's faders and knobs in array order (the layout's order): the compressor,
    // HPF, then LPF and Decay where the page has them; HPF type and slope, then LPF type
    // and slope.
    std::span<CImgRoll> pageFaders() { return std::span(faders).first(layout().faders.size()); }
    std::span<CImgKonb> pageKnobs() { return std::span(knobs).first(layout().knobs.size()); }
    // A fader or knob by what it edits; throws std::invalid_argument when the page has none.
    CImgRoll& fader(layout::FaderKind kind);
    CImgKonb& knob(layout::KnobKind kind);

    // Controls, in the page's order.
    CChart chart;
    std::array<CImgEQ, output_page::kBandCount> bands;
    std::array<CImgRoll, output_page::kMaxFaders> faders;
    std::array<CImgKonb, output_page::kMaxKnobs> knobs;

  private:
    void AddFilter(std::size_t filterIndex, layout::FaderKind frequency, layout::KnobKind type,
                   layout::KnobKind slope);
    std::size_t FaderIndex(layout::FaderKind kind) const;
    std::size_t KnobIndex(layout::KnobKind kind) const;

    const output_page::ChannelBinding& channel_;
};

// Main Output
class TForm3 : public OutputPage {
    Q_OBJECT

  public:
    explicit TForm3(const PageShared& env, QWidget* parent = nullptr)
        : OutputPage(env, Page::MainOutput, parent) {}
};

// Center Output
class TForm4 : public OutputPage {
    Q_OBJECT

  public:
    explicit TForm4(const PageShared& env, QWidget* parent = nullptr)
        : OutputPage(env, Page::CenterOutput, parent) {}
};

// Surround Output
class TForm5 : public OutputPage {
    Q_OBJECT

  public:
    explicit TForm5(const PageShared& env, QWidget* parent = nullptr)
        : OutputPage(env, Page::SurroundOutput, parent) {}
};

// Subwoofer Output
class TForm6 : public OutputPage {
    Q_OBJECT

  public:
    explicit TForm6(const PageShared& env, QWidget* parent = nullptr)
        : OutputPage(env, Page::SubOutput, parent) {}
};

}  // namespace kdsp
