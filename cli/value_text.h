// How show and diff print one value: decimal beside the page's text, or hexadecimal for the
// values no page shows.
#pragma once

#include <string>

#include "core/parameter_catalog.h"
#include "core/value_lines.h"

namespace kdsp::cli {

using kdsp::DiffLine;
using kdsp::HexValue;
using kdsp::ValueWithText;

// The page's text ("1K00"), or the stored value in hexadecimal ("0xF1") for a value no page
// shows: the text column of show.
std::string ShownText(const ParameterImage& image, const catalog::Field& field);

// A line of show: the name, the value and its text in columns. For the first byte of a run,
// the run's name and all its bytes ("Reserved661  00 00").
std::string FieldLine(const ParameterImage& image, const catalog::Field& field);
// The same for one byte of a run on its own: "Reserved661[1]  0x00".
std::string ByteLine(const ParameterImage& image, const catalog::Field& field);

}  // namespace kdsp::cli
