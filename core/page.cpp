#include "core/page.h"

namespace kdsp {

std::string_view PageTitle(Page page) {
    switch (page) {
        case Page::Main:
            return "Main page";
        case Page::MicEq:
            return "Mic EQ";
        case Page::MusicEq:
            return "Music EQ";
        case Page::EchoEffect:
            return "Echo";
        case Page::ReverbEffect:
            return "Reverb";
        case Page::MainOutput:
            return "Main Output";
        case Page::CenterOutput:
            return "Center Output";
        case Page::SurroundOutput:
            return "Surround Output";
        case Page::SubOutput:
            return "Subwoofer Output";
        case Page::SystemPanel:
            return "System";
        case Page::None:
            break;
    }
    return "Unused and reserved";
}

}  // namespace kdsp
