// The editor's pages and windows, numbered as the windows are: 1 the main window and its
// page, 2 to 9 the module pages, 11 the system panel. A field that no page shows belongs to
// None. Every layer names a page by this one enumeration.
#pragma once

#include <string_view>

namespace kdsp {

enum class Page : int {
    None = 0,
    Main = 1,
    MicEq = 2,
    MainOutput = 3,
    CenterOutput = 4,
    SurroundOutput = 5,
    SubOutput = 6,
    MusicEq = 7,
    EchoEffect = 8,
    ReverbEffect = 9,
    SystemPanel = 11,
};

// The eight module pages in window order.
inline constexpr Page kModulePages[] = {
    Page::MicEq,     Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
    Page::SubOutput, Page::MusicEq,    Page::EchoEffect,   Page::ReverbEffect,
};

constexpr bool IsModulePage(Page page) {
    return page >= Page::MicEq && page <= Page::ReverbEffect;
}

// "Main page", "Mic EQ", ..., "Subwoofer Output"; "Unused and reserved" for None.
std::string_view PageTitle(Page page);

}  // namespace kdsp
