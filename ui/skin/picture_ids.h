// Skin picture numbers, one per role, and the natural size every picture is drawn at.
// The numbers are the resource names of the embedded PNGs (":/skin/<number>.png").
#pragma once

#include <array>
#include <string_view>

#include "core/page.h"

namespace kdsp {

// Page backgrounds; a page window takes its size from its background.
inline constexpr int kPicMainBackground = 2114;
// The numbers do not follow the order of this list: the main page has 2114 and this one 2113, then
// the rest run from 2106 to 2112. A background therefore has to be looked up by name, not by
// adding an offset to a base number.
inline constexpr int kPicMicEqualizerBackground = 2113;
inline constexpr int kPicMainOutputBackground = 2106;
inline constexpr int kPicCenterOutputBackground = 2107;
inline constexpr int kPicSurroundOutputBackground = 2108;
inline constexpr int kPicSubwooferOutputBackground = 2109;
inline constexpr int kPicMusicEqualizerBackground = 2110;
inline constexpr int kPicEchoEffectBackground = 2111;
inline constexpr int kPicReverbEffectBackground = 2112;

// The background of each page window; 0 for the panels that draw no skin.
constexpr int BackgroundPictureOf(Page page) {
    // There is no default label, so a compiler that checks enum switches can point out a Page
    // added without a background. For example, Page::SubOutput gives 2109, whose row below is 1055
    // wide while the other backgrounds are 999.
    switch (page) {
        case Page::Main:
            return kPicMainBackground;
        case Page::MicEq:
            return kPicMicEqualizerBackground;
        case Page::MainOutput:
            return kPicMainOutputBackground;
        case Page::CenterOutput:
            return kPicCenterOutputBackground;
        case Page::SurroundOutput:
            return kPicSurroundOutputBackground;
        case Page::SubOutput:
            return kPicSubwooferOutputBackground;
        case Page::MusicEq:
            return kPicMusicEqualizerBackground;
        case Page::EchoEffect:
            return kPicEchoEffectBackground;
        case Page::ReverbEffect:
            return kPicReverbEffectBackground;
        case Page::None:
        case Page::SystemPanel:
            break;
    }
    // No row of kSkinPictures has the number 0, so SkinPictures::picture(0) gives nullptr and
    // size(0) an empty size unless a picture was inserted under 0.
    return 0;
}

// Main page.
inline constexpr int kPicClose = 163;     // both states
inline constexpr int kPicMinimise = 162;  // both states
inline constexpr int kPicMenuReleased = 143;
inline constexpr int kPicMenuPressed = 144;
// Here the released state has the higher number (136 against 135), while the menu button above has
// it the other way round (143 against 144). Choose a state by its constant, not by adding one.
inline constexpr int kPicPageButtonReleased = 136;
inline constexpr int kPicPageButtonPressed = 135;
inline constexpr int kPicMuteSounding = 132;
inline constexpr int kPicMuteMuted = 133;
inline constexpr int kPicSourceOn = 138;
inline constexpr int kPicSourceOff = 137;
inline constexpr int kPicMainFieldSelected = 164;
inline constexpr int kPicMainFieldNormal = 165;
// The two states are not neighbours in number but share the size 20 x 40, so a cap keeps its
// extent when it changes state.
inline constexpr int kPicLargeCapActive = 161;  // main-page faders and EQ band faders
inline constexpr int kPicLargeCapNormal = 148;
inline constexpr int kPicKnobNormal = 160;
inline constexpr int kPicKnobSelected = 172;
// The embedded picture is 256 x 256, so the size in the table is not the size on the page: drawing
// at 43 x 43 shrinks it to about a sixth.
inline constexpr int kPicLinkConnected = 206;     // drawn scaled to 43 x 43
inline constexpr int kPicLinkDisconnected = 207;  // drawn scaled to 43 x 43
inline constexpr int kPicLogo = 105;

// Module pages.
inline constexpr int kPicReturn = 193;  // both states
// These two are the 78 x 35 EQPass button; the 39 x 20 PASS pictures of a single band are
// kPicPassActive and kPicPassBypassed.
inline constexpr int kPicEqPassReleased = 180;
inline constexpr int kPicEqPassPressed = 181;
// At 10 x 20 these are half the large caps in both directions, so the two sets are not
// interchangeable.
inline constexpr int kPicSmallCapActive = 191;  // compressor, filter and other single faders
inline constexpr int kPicSmallCapNormal = 190;
// Slightly larger than the main-page fields: 38 x 20 against 32 x 18.
inline constexpr int kPicModuleFieldSelected = 179;
inline constexpr int kPicModuleFieldNormal = 192;
// In the three type pairs the lit state has the lower number: 188 and 189, 186 and 187, 184 and
// 185.
inline constexpr int kPicPeakOn = 188;
inline constexpr int kPicPeakOff = 189;
inline constexpr int kPicLowShelfOn = 186;
inline constexpr int kPicLowShelfOff = 187;
inline constexpr int kPicHighShelfOn = 184;
inline constexpr int kPicHighShelfOff = 185;
// The lit picture means that the band is bypassed, the reverse of what the type pictures above
// might suggest.
inline constexpr int kPicPassActive = 216;    // band active: grey
inline constexpr int kPicPassBypassed = 215;  // band bypassed: lit

// Width and height must match the PNG: until a large picture is decoded SkinPictures reports the
// size given here, afterwards that of the image. Their product also decides when decoding happens:
// 999 x 600 = 599400 reaches the limit of 100000 and waits, 256 x 256 = 65536 is decoded at once.
// The table's length is written out, so a row removed without lowering it leaves a zero-filled row
// at the end.
struct PictureInfo {
    int number;
    int width;
    int height;
    // Only a view, so the text must outlive the row; the string literals used below do.
    std::string_view role;
};

// Every picture of the skin with its natural size.
inline constexpr std::array<PictureInfo, 43> kSkinPictures{{
    {kPicMainBackground, 999, 600, "main page background"},
    {kPicMicEqualizerBackground, 999, 600, "Mic Equalizer background"},
    {kPicMainOutputBackground, 999, 600, "Main Output background"},
    {kPicCenterOutputBackground, 999, 600, "Center Output background"},
    {kPicSurroundOutputBackground, 999, 600, "Surround Output background"},
    {kPicSubwooferOutputBackground, 1055, 600, "Subwoofer Output background"},
    {kPicMusicEqualizerBackground, 999, 600, "Music Equalizer background"},
    {kPicEchoEffectBackground, 999, 600, "Echo Effect background"},
    {kPicReverbEffectBackground, 999, 600, "Reverb Effect background"},
    {kPicClose, 25, 23, "close button"},
    {kPicMinimise, 25, 23, "minimise button"},
    {kPicMenuReleased, 58, 59, "preset menu button, released"},
    {kPicMenuPressed, 58, 59, "preset menu button, pressed"},
    {kPicPageButtonReleased, 42, 41, "page button, released"},
    {kPicPageButtonPressed, 42, 41, "page button, pressed"},
    {kPicMuteSounding, 43, 42, "output mute button, sounding"},
    {kPicMuteMuted, 43, 42, "output mute button, muted"},
    {kPicSourceOn, 31, 30, "source button, on"},
    {kPicSourceOff, 31, 30, "source button, off"},
    {kPicMainFieldSelected, 32, 18, "main-page value field, selected"},
    {kPicMainFieldNormal, 32, 18, "main-page value field, normal"},
    {kPicLargeCapActive, 20, 40, "large fader cap, active"},
    {kPicLargeCapNormal, 20, 40, "large fader cap, normal"},
    {kPicKnobNormal, 33, 33, "knob, normal"},
    {kPicKnobSelected, 33, 33, "knob, selected"},
    {kPicLinkConnected, 256, 256, "link state, device connected"},
    {kPicLinkDisconnected, 256, 256, "link state, not connected"},
    {kPicLogo, 137, 44, "logo"},
    {kPicReturn, 25, 23, "return button"},
    {kPicEqPassReleased, 78, 35, "EQPass button, released"},
    {kPicEqPassPressed, 78, 35, "EQPass button, pressed"},
    {kPicSmallCapActive, 10, 20, "small fader cap, active"},
    {kPicSmallCapNormal, 10, 20, "small fader cap, normal"},
    {kPicModuleFieldSelected, 38, 20, "module-page value field, selected"},
    {kPicModuleFieldNormal, 38, 20, "module-page value field, normal"},
    {kPicPeakOn, 39, 20, "EQ type P, on"},
    {kPicPeakOff, 39, 20, "EQ type P, off"},
    {kPicLowShelfOn, 39, 20, "EQ type LS, on"},
    {kPicLowShelfOff, 39, 20, "EQ type LS, off"},
    {kPicHighShelfOn, 39, 20, "EQ type HS, on"},
    {kPicHighShelfOff, 39, 20, "EQ type HS, off"},
    {kPicPassActive, 39, 20, "EQ PASS, band active"},
    {kPicPassBypassed, 39, 20, "EQ PASS, band bypassed"},
}};

}  // namespace kdsp
