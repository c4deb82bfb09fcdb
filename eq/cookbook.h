// The response a filter text asks for: the audio-EQ cookbook biquads that the format's
// programs compute, in double precision at the device's 48 kHz sample rate.
#pragma once

#include <span>

#include "eq/eq_text.h"

namespace kdsp::eq {

// 20 log10 |H| of one filter at a frequency; an OFF filter is flat.
double CookbookResponseDb(const TextFilter& filter, double hz);
// The sum over the filters (the preamp is not part of it).
double CookbookResponseDb(std::span<const TextFilter> filters, double hz);

}  // namespace kdsp::eq
