// The two equalizer pages of the input paths. The Mic Equalizer page edits the microphone's
// 15-band equalizer, its compressor and its high-pass filter; the Music Equalizer page the
// music input's 7-band equalizer. Both draw their bands' response on a chart.
#pragma once

#include <array>

#include "ui/controls/img_eq.h"
#include "ui/controls/img_roll.h"
#include "ui/controls/response_chart.h"
#include "ui/pages/module_pages.h"

namespace kdsp {

// Mic Equalizer
class TForm2 : public ModulePageFrame {
    Q_OBJECT

  public:
    static constexpr std::size_t kBandCount = 15;
    static constexpr std::size_t kHpfFader = kCompressorFaderCount;  // after the compressor
    static constexpr std::size_t kFaderCount = kCompressorFaderCount + 1;

    explicit TForm2(const PageShared& env, QWidget* parent = nullptr);

    // Controls, in the page's order.
    CChart chart;
    std::array<CImgEQ, kBandCount> bands;
    std::array<CImgRoll, kFaderCount> faders;  // Threshold, Attack, Release, Ratio, HPF

    CImgRoll& hpfFader() { return faders[kHpfFader]; }
};

// Music Equalizer
class TForm7 : public ModulePageFrame {
    Q_OBJECT

  public:
    static constexpr std::size_t kBandCount = 7;

    explicit TForm7(const PageShared& env, QWidget* parent = nullptr);

    CChart chart;
    std::array<CImgEQ, kBandCount> bands;
};

}  // namespace kdsp
