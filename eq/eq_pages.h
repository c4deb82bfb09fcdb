// The pages that hold an equalizer, with the high- and low-pass filters their response chart
// draws, by the short names the command line uses.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/page.h"
#include "core/parameter_image.h"

namespace kdsp::eq {

struct EqPage {
    std::string_view name;  // "mic", "main", ...
    Page page;
    Page eq;
    std::optional<std::size_t> hpf;  // filter index of the chart's first filter
    std::optional<std::size_t> lpf;  // and of its second
    // The output pages have filter-type and slope knobs; elsewhere a filter's family and
    // slope are fixed and only its frequency is edited.
    bool filterShapeEdited = false;
};

// In window order of the pages.
std::span<const EqPage> EqPages();
// By name, in any letter case; null when there is none.
const EqPage* FindEqPage(std::string_view name);
const EqPage* EqPageOf(Page page);
// The names, in the same order.
std::vector<std::string> EqPageNames();

}  // namespace kdsp::eq
