#include "ui/pages/equalizer_pages.h"

#include <span>

namespace kdsp {

TForm2::TForm2(const PageShared& env, QWidget* parent) : ModulePageFrame(env, Page::MicEq, parent) {
    // The compressor group comes first in the Mic step of the scan, then the HPF, then the
    // bands; the scan table fixes that order whatever the order of plugging.
    AddCompressor(std::span<CImgRoll, kCompressorFaderCount>(faders.data(), kCompressorFaderCount),
                  compressor_index::MicComp);
    AddFilterGroup(filter_index::MicHpf, hpfFader(), layout().faders[kHpfFader]);
    AddBands(bands, Page::MicEq);
    AddChart(chart);
    BuildOrders(faders);
    ReloadFromImage();
}

TForm7::TForm7(const PageShared& env, QWidget* parent)
    : ModulePageFrame(env, Page::MusicEq, parent) {
    AddBands(bands, Page::MusicEq);
    AddChart(chart);
    BuildOrders({});
    ReloadFromImage();
}

}  // namespace kdsp
