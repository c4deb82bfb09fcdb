/*
 * Holds the fixed table of equalizer pages and finds rows in it by command-line name or by page.
 * The lookups hand out pointers into that static table, so they stay valid for the whole run and
 * are never freed. The list of names is built from the same rows.
 */
#include "eq/eq_pages.h"

#include <algorithm>
#include <cctype>

namespace kdsp::eq {
namespace {

namespace f = filter_index;

// Row order is what EqPages and EqPageNames hand out. nullopt stands for a filter the page's chart
// does not have: music has neither.
constexpr EqPage kPages[] = {
    {"mic", Page::MicEq, Page::MicEq, f::MicHpf, std::nullopt, false},
    {"main", Page::MainOutput, Page::MainOutput, f::MainHpf, std::nullopt, true},
    {"center", Page::CenterOutput, Page::CenterOutput, f::CenterHpf, f::CenterLpf, true},
    {"surround", Page::SurroundOutput, Page::SurroundOutput, f::SurroundHpf, std::nullopt, true},
    {"sub", Page::SubOutput, Page::SubOutput, f::SubHpf, f::SubLpf, true},
    {"music", Page::MusicEq, Page::MusicEq, std::nullopt, std::nullopt, false},
    {"echo", Page::EchoEffect, Page::EchoEffect, f::EchoHpf, f::EchoLpf, false},
    {"reverb", Page::ReverbEffect, Page::ReverbEffect, f::ReverbHpf, f::ReverbLpf, false},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form compares lengths too, so "mi" does not match "mic".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const EqPage> EqPages() {
    return kPages;
}

const EqPage* FindEqPage(std::string_view name) {
    for (const EqPage& page : kPages)
        if (SameIgnoringCase(page.name, name)) return &page;
    return nullptr;
}

const EqPage* EqPageOf(Page page) {
    for (const EqPage& p : kPages)
        if (p.page == page) return &p;
    return nullptr;
}

std::vector<std::string> EqPageNames() {
    std::vector<std::string> names;
    for (const EqPage& page : kPages) names.emplace_back(page.name);
    return names;
}

}  // namespace kdsp::eq
