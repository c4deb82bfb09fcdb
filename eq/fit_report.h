// The fit report as text: per filter the asked and the realised values, the lines skipped,
// the page's notes and the two figures of the comparison, said plainly when the device
// cannot follow the text within 1 dB.
#pragma once

#include <string>

#include "eq/eq_import.h"
#include "eq/eq_text.h"

namespace kdsp::eq {

// Lines ending in '\n'; `source` names the text (its file name).
std::string FitReportText(const FitReport& report, const EqText& text, const std::string& source);

}  // namespace kdsp::eq
