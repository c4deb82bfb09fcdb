// The two effect pages: the Echo Effect (TForm8) and the Reverb Effect (TForm9). Each holds
// a three-band equalizer for its effect over a response chart, a row of effect faders and
// the effect's high- and low-pass filters. The effect filters are frequency faders only:
// their filter type and slope are never edited and travel as stored.
//
// Every control writes the live image at once and raises its changed flag; the transmit
// scheduler, into which the page plugs every flag, sends them.
#pragma once

#include <array>
#include <span>

#include "ui/controls/img_eq.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/response_chart.h"
#include "ui/pages/effect_bindings.h"
#include "ui/pages/module_pages.h"

namespace kdsp {

// What the two effect pages share; the page classes add their fader arrays.
class EffectPage : public ModulePageFrame {
    Q_OBJECT

  public:
    CChart chart;
    std::array<CImgEQ, effect_page::kBandCount> bands;

    std::span<CImgRoll> faders() const { return faders_; }
    CImgRoll& fader(layout::FaderKind kind) const;

  protected:
    EffectPage(const PageShared& env, const effect_page::PageRule& rule, QWidget* parent);
    // Builds the controls over the page class's fader array (in the layout's order), plugs
    // their flags and loads the page from the image.
    void Build(std::span<CImgRoll> faders);
    // The on-change handler of both faders of a delay pair (Echo Delay and Delay L-R,
    // PreDelay and PreDelay L-R).
    void StorePair(const effect_page::DelayPair& pair, CImgRoll& changed);

    void ReloadControls() override;

  private:
    void AddFader(CImgRoll& f, const effect_page::FaderRule& rule, const layout::FaderPlace& at);

    const effect_page::PageRule& rule_;
    std::span<CImgRoll> faders_;
};

// Echo Effect. Its Echo Delay and PreDelay are each set as a value plus a left-right offset
// (Delay L-R, PreDelay L-R); the image keeps the second side's values (EchoDelayB,
// EchoPreDelayB), and the offsets travel to the device in commands of their own.
class TForm8 : public EffectPage {
    Q_OBJECT

  public:
    explicit TForm8(const PageShared& env, QWidget* parent = nullptr);
    ~TForm8() override;

    std::array<CImgRoll, effect_page::kEchoFaderCount> echoFaders;
};

// Reverb Effect.
class TForm9 : public EffectPage {
    Q_OBJECT

  public:
    explicit TForm9(const PageShared& env, QWidget* parent = nullptr);

    std::array<CImgRoll, effect_page::kReverbFaderCount> reverbFaders;
};

}  // namespace kdsp
