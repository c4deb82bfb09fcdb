// How a value is printed where two images are compared (the command-line tool's diff, the
// editor's comparison with the device): decimal beside the page's text, or hexadecimal for
// the values no page shows.
#pragma once

#include <string>

#include "core/parameter_catalog.h"

namespace kdsp {

// The stored value in hexadecimal, as wide as the field ("0xF1", "0x0000").
std::string HexValue(const ParameterImage& image, const catalog::Field& field);
// "203 (1K00)", or "0xF1" for a value no page shows.
std::string ValueWithText(const ParameterImage& image, const catalog::Field& field);
// "MicEq[2].Gain: 0 (+0.0) -> -55 (-5.5)".
std::string DiffLine(const ParameterImage& a, const ParameterImage& b, const catalog::Field& field);

}  // namespace kdsp
