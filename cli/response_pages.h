// Which equalizer and which filters each page's response chart draws: the equalizer pages.
#pragma once

#include <span>
#include <string_view>

#include "eq/eq_pages.h"

namespace kdsp::cli {

using ResponsePage = eq::EqPage;

inline std::span<const ResponsePage> ResponsePages() {
    return eq::EqPages();
}
inline const ResponsePage* FindResponsePage(std::string_view name) {
    return eq::FindEqPage(name);
}

}  // namespace kdsp::cli
