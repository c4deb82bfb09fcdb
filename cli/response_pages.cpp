/*
 * Holds the constant table of which equalizer and filters make up each page's response chart.
 * Callers get the whole table as a span or a pointer to one row, and both stay valid while the
 * program runs.
 */
#include "cli/response_pages.h"

namespace kdsp::cli {
namespace {

namespace f = filter_index;

// std::nullopt marks a filter that the page's chart does not have.
constexpr ResponsePage kPages[] = {
    {"mic", Equalizer::Mic, f::MicHpf, std::nullopt},
    {"music", Equalizer::Music, std::nullopt, std::nullopt},
    {"echo", Equalizer::Echo, f::EchoHpf, f::EchoLpf},
    {"reverb", Equalizer::Reverb, f::ReverbHpf, f::ReverbLpf},
    {"main", Equalizer::Main, f::MainHpf, std::nullopt},
    {"center", Equalizer::Center, f::CenterHpf, f::CenterLpf},
    {"surround", Equalizer::Surround, f::SurroundHpf, std::nullopt},
    {"sub", Equalizer::Sub, f::SubHpf, f::SubLpf},
};

}  // namespace

std::span<const ResponsePage> ResponsePages() {
    return kPages;
}

// The name must match exactly, letter case included; any other gives null.
const ResponsePage* FindResponsePage(std::string_view name) {
    for (const ResponsePage& page : kPages) {
        if (page.name == name) return &page;
    }
    return nullptr;
}

}  // namespace kdsp::cli
