// A page's equalizer as filter text: every band as a filter line, as the device realises it
// (bypassed bands as OFF), and the page's high- and low-pass as HP and LP lines where they
// are on. Reading the text back onto the page gives the same bands.
#pragma once

#include <string>

#include "core/parameter_image.h"
#include "eq/eq_pages.h"

namespace kdsp::eq {

std::string ExportEq(const ParameterImage& image, const EqPage& page);

}  // namespace kdsp::eq
