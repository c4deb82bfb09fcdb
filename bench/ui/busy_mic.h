// The busiest Mic equalizer: every band active and boosted or cut (a flat band still costs
// its curve), the high-pass filter at 60 Hz.
#pragma once

#include "core/parameter_image.h"
#include "core/value_scales.h"

namespace kdsp::bench {

inline void MakeMicBusy(ParameterImage& image, uint8_t slope = 1) {
    const EqualizerRange& mic = EqualizerOf(Page::MicEq);
    for (std::size_t i = 0; i < mic.bandCount; ++i) {
        EqBand band = Band(image, mic.firstBand + i);
        band.Gain = static_cast<int16_t>(i % 2 ? -60 - 10 * i : 40 + 5 * i);
        band.FreqIndex = static_cast<uint16_t>(20 + 22 * i);
        band.BandOn = kBandActive;
        WriteEqBand(image, BandOffset(mic.firstBand + i), band);
    }
    WriteFilter(image, offset::MicHpf, Filter{60, kFilterButterworth, kFilterHighPass, slope, 0});
}

}  // namespace kdsp::bench
