// How show and diff print one value: decimal beside the page's text, or hexadecimal for the
// values no page shows.
#pragma once

#include <string>

#include "core/parameter_catalog.h"

namespace kdsp::cli {

// "203 (1K00)", or "0xF1" for a value no page shows.
std::string ValueWithText(const ParameterImage& image, const catalog::Field& field);

// A line of show: the name, the value and its text in columns. For the first byte of a run,
// the run's name and all its bytes ("Reserved661  00 00").
std::string FieldLine(const ParameterImage& image, const catalog::Field& field);

// A line of diff: "MicEq[2].Gain: 0 (+0.0) -> -55 (-5.5)".
std::string DiffLine(const ParameterImage& a, const ParameterImage& b, const catalog::Field& field);

}  // namespace kdsp::cli
