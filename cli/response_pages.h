// Which equalizer and which filters each page's response chart draws.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/parameter_image.h"

namespace kdsp::cli {

struct ResponsePage {
    std::string_view name;
    Equalizer eq;
    std::optional<std::size_t> hpf;  // filter index of the chart's first filter
    std::optional<std::size_t> lpf;  // and of its second
};

std::span<const ResponsePage> ResponsePages();
const ResponsePage* FindResponsePage(std::string_view name);

}  // namespace kdsp::cli
