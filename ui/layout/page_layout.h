// Where every control of every page sits, in page client pixels (origin top-left).
//
// This header is the one place that knows control positions. The pages walk these tables
// to build their controls, and the skin generator walks the same tables to print labels,
// scales, fader slots and group frames on the backgrounds, so a printed label can never
// drift away from its control. Pure data: no Qt.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/page.h"

namespace kdsp::layout {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int w = 0;
    int h = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// x, y, width, height; right() and bottom() are x + w and y + h.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    constexpr Point topLeft() const { return {x, y}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect rectAt(Point origin, Size size) {
    return {origin.x, origin.y, size.w, size.h};
}

// Natural sizes of the control pictures that the placement rules are built on.
inline constexpr Size kPageSize{999, 600};
inline constexpr Size kSubwooferPageSize{1055, 600};
inline constexpr Size kLargeCapSize{20, 40};     // main-page and EQ band fader caps
inline constexpr Size kSmallCapSize{10, 20};     // module-page single fader caps
inline constexpr Size kMainFieldSize{32, 18};    // main-page value fields
inline constexpr Size kModuleFieldSize{38, 20};  // module-page value fields
inline constexpr Size kKnobSize{33, 33};
inline constexpr Size kFrameButtonSize{25, 23};  // close, minimise, return
inline constexpr Size kMenuButtonSize{58, 59};
inline constexpr Size kPageButtonSize{42, 41};
inline constexpr Size kMuteButtonSize{43, 42};
inline constexpr Size kSourceButtonSize{31, 30};
inline constexpr Size kEqPassButtonSize{78, 35};
inline constexpr Size kBandButtonSize{39, 20};  // P, LS, HS and PASS
inline constexpr Size kLogoSize{137, 44};

// Cap travel of each fader kind: the track is the cap plus the travel.
inline constexpr int kMainFaderTravel = 135;
inline constexpr int kColumnFaderTravel = 125;
inline constexpr int kBandFaderTravel = 126;

// A fader: its track (the rectangle the cap slides in) and the value field above it.
struct FaderRects {
    Rect track;
    Rect field;
};

// Offset of the cap's top edge from the track's top when the fader stands at `value` on the
// scale [min, max]: travel x (max - value) / (max - min), rounded up. Max puts the cap at the
// top of the track, min at the bottom. A value loaded from a file or the device may lie
// outside [min, max]; the cap then rests at the end of the track instead of being drawn over
// the rest of the page. The skinned fader and the skin's preview both place their caps here.
constexpr int capOffset(const Rect& track, int capHeight, int value, int min, int max) {
    const int travel = track.h > capHeight ? track.h - capHeight : 0;
    if (max <= min) return 0;
    const long long num = static_cast<long long>(travel) * (max - value);
    const long long den = max - min;
    long long q = num / den;
    if (num % den != 0 && num > 0) ++q;  // division truncated; round up
    if (q < 0) return 0;
    return q > travel ? travel : static_cast<int>(q);
}

inline constexpr double kKnobHalfSweepDegrees = 150.0;

// Knob drawing angle in degrees, clockwise from straight up: min at -150, max at +150. A knob
// without a range rests at its start. The skinned knob, the skin's preview and its printed
// selector labels all turn by this rule.
constexpr double knobAngleDegrees(int value, int min, int max) {
    if (max == min) return -kKnobHalfSweepDegrees;
    return value * (2 * kKnobHalfSweepDegrees) / (max - min) - kKnobHalfSweepDegrees;
}

// ---------------------------------------------------------------------------------------
// Main page
// ---------------------------------------------------------------------------------------
namespace main_page {

inline constexpr int kFaderTop = 355;
inline constexpr int kFaderFieldTop = 337;
inline constexpr int kSourceButtonTop = 305;

// Mix and master faders: a 20 x 40 cap over 135 pixels of travel, field 7 pixels to the left.
constexpr FaderRects fader(int x) {
    return {{x, kFaderTop, kLargeCapSize.w, kLargeCapSize.h + kMainFaderTravel},
            {x - 7, kFaderFieldTop, kMainFieldSize.w, kMainFieldSize.h}};
}

constexpr Rect sourceButton(int x) {
    return rectAt({x, kSourceButtonTop}, kSourceButtonSize);
}

// Delay knob with its value field just below it.
struct KnobRects {
    Rect knob;
    Rect field;
};
constexpr KnobRects delayKnob(Point origin) {
    return {rectAt(origin, kKnobSize),
            {origin.x - 4, origin.y + 40, kMainFieldSize.w, kMainFieldSize.h}};
}

enum class Channel { Main, Center, Surround, Sub };

// One mix column of a channel group: a source button over a mix fader.
struct MixColumn {
    Channel channel;
    std::string_view source;  // Music, Mic, Echo or Rev
    int faderX;
    int sourceButtonX;
};

// The 14 mix columns in fader-array order (Main Music first, Sub Mic last); the source
// buttons use the same order.
inline constexpr std::array<MixColumn, 14> kMixColumns{{
    {Channel::Main, "Music", 23, 17},
    {Channel::Main, "Mic", 63, 57},
    {Channel::Main, "Echo", 102, 96},
    {Channel::Main, "Rev", 141, 135},
    {Channel::Center, "Music", 189, 183},
    {Channel::Center, "Mic", 229, 223},
    {Channel::Center, "Echo", 268, 262},
    {Channel::Center, "Rev", 308, 302},
    {Channel::Surround, "Music", 356, 350},
    {Channel::Surround, "Mic", 396, 390},
    {Channel::Surround, "Echo", 436, 430},
    {Channel::Surround, "Rev", 474, 468},
    {Channel::Sub, "Music", 540, 534},
    {Channel::Sub, "Mic", 596, 590},
}};

// An output's delay knob or mute button, with its side (L, R or empty for mono outputs).
struct OutputPlace {
    Channel channel;
    std::string_view side;
    Point origin;
};

// Delay knobs in knob-array order: Main L, Main R, Cen, Surround L, Surround R, Sub.
inline constexpr std::array<OutputPlace, 6> kDelayKnobs{{
    {Channel::Main, "L", {115, 91}},
    {Channel::Main, "R", {115, 189}},
    {Channel::Center, "", {282, 128}},
    {Channel::Surround, "L", {444, 91}},
    {Channel::Surround, "R", {444, 189}},
    {Channel::Sub, "", {591, 128}},
}};

// Output mute buttons; entry i mutes the output of bit i of the output switch byte
// (Main L, Main R, Cen, Sub, Surround L, Surround R).
inline constexpr std::array<OutputPlace, 6> kMuteButtons{{
    {Channel::Main, "L", {31, 88}},
    {Channel::Main, "R", {31, 184}},
    {Channel::Center, "", {196, 121}},
    {Channel::Sub, "", {526, 121}},
    {Channel::Surround, "L", {362, 88}},
    {Channel::Surround, "R", {362, 184}},
}};

struct PageButtonPlace {
    Page target;             // the module page the button opens
    std::string_view label;  // printed under the button on the skin
    Point origin;
};

// Page buttons in button-array order: the four channel groups, then the Control group.
inline constexpr std::array<PageButtonPlace, 8> kPageButtons{{
    {Page::MainOutput, "Setup", {70, 257}},
    {Page::CenterOutput, "Setup", {238, 257}},
    {Page::SurroundOutput, "Setup", {398, 257}},
    {Page::SubOutput, "Setup", {558, 257}},
    {Page::MusicEq, "Music", {658, 229}},
    {Page::MicEq, "Mic", {696, 229}},
    {Page::EchoEffect, "Echo", {734, 229}},
    {Page::ReverbEffect, "Rev", {772, 229}},
}};

// Master faders Music, Mic and Effect, in fader-array order after the 14 mix faders.
struct MasterFader {
    std::string_view label;
    int faderX;
};
inline constexpr std::array<MasterFader, 3> kMasterFaders{{
    {"Music", 679},
    {"Mic", 726},
    {"Effect", 772},
}};

// Max Volume fields for Music and Mic, above their master faders.
inline constexpr std::array<Rect, 2> kMaxVolumeFields{{
    {672, 305, kMainFieldSize.w, kMainFieldSize.h},
    {719, 305, kMainFieldSize.w, kMainFieldSize.h},
}};

inline constexpr Point kMusicInputKnob{716, 119};
inline constexpr Point kFbExKnob{887, 339};
inline constexpr Point kMenuButton{875, 200};
inline constexpr Point kCloseButton{960, 8};
inline constexpr Point kMinimiseButton{935, 8};

// Fixed drawings of the main page.
inline constexpr Rect kLinkPicture{886, 121, 43, 43};
// The Link State group frame printed around the link picture (a press in it tells the link
// state in full), and the line under it that says in words why no processor is in use:
// centred under the frame, wider than it, and clear of the Presets frame below.
inline constexpr Rect kLinkStateFrame{846, 103, 123, 64};
inline constexpr Rect kLinkStateLine{822, 170, 170, 26};
inline constexpr Point kLogo{838, 40};
inline constexpr Point kVersionText{955, 585};
inline constexpr Point kMenuPopupOffset{0, 30};  // the preset menu opens below the button

}  // namespace main_page

// ---------------------------------------------------------------------------------------
// Module pages
// ---------------------------------------------------------------------------------------

// `fader column` at origin (x, y): a 10 x 20 cap over 125 pixels of travel, value field
// above it.
constexpr FaderRects faderColumn(Point origin) {
    return {{origin.x, origin.y, kSmallCapSize.w, kSmallCapSize.h + kColumnFaderTravel},
            {origin.x - 14, origin.y - 26, kModuleFieldSize.w, kModuleFieldSize.h}};
}

// The band type and PASS buttons sit at fixed heights of the window, whatever the band's y.
inline constexpr int kPassButtonTop = 7;
inline constexpr int kPeakButtonTop = 27;
inline constexpr int kLowShelfButtonTop = 47;
inline constexpr int kHighShelfButtonTop = 67;
inline constexpr int kBandwidthFieldOffset = 200;
// 5 px higher where the fields would otherwise reach the chart or the Equalizer frame's
// bottom edge above it.
inline constexpr int kRaisedBandwidthFieldOffset = 195;

struct BandRects {
    Rect gainTrack;
    Rect gainField;
    Rect freqField;
    Rect bandwidthField;
    Rect pass;
    Rect peak;
    Rect lowShelf;
    Rect highShelf;
};

// `band column` at the gain fader's origin (x, y).
constexpr BandRects bandColumn(Point origin, int bandwidthOffset = kBandwidthFieldOffset) {
    const int left = origin.x - 9;
    return {
        {origin.x, origin.y, kLargeCapSize.w, kLargeCapSize.h + kBandFaderTravel},
        rectAt({left, origin.y - 18}, kModuleFieldSize),
        rectAt({left, origin.y + 172}, kModuleFieldSize),
        rectAt({left, origin.y + bandwidthOffset}, kModuleFieldSize),
        rectAt({left, kPassButtonTop}, kBandButtonSize),
        rectAt({left, kPeakButtonTop}, kBandButtonSize),
        rectAt({left, kLowShelfButtonTop}, kBandButtonSize),
        rectAt({left, kHighShelfButtonTop}, kBandButtonSize),
    };
}

// What a module-page fader edits; the skin prints the label and scale of its kind.
enum class FaderKind {
    Threshold,       // -20 to 22
    AttackTime,      // table steps 0 to 6
    ReleaseTime,     // table steps 0 to 4
    Ratio,           // table steps 0 to 11
    HpfFrequency,    // index 0 (OFF) to 359
    LpfFrequency,    // index 0 to 359 (OFF)
    Decay,           // 0 (OFF) to 50
    EchoLevel,       // 0 to 80
    EchoDelay,       // 0 to 300
    EchoRepeat,      // 0 to 80
    PreDelay,        // 0 to 100
    DelayOffset,     // -99 to 99
    PreDelayOffset,  // -99 to 99
    ReverbLevel,     // 0 to 80
    ReverbTime,      // 0 to 80
    ReverbPreDelay,  // 0 to 100
};

struct FaderPlace {
    FaderKind kind;
    std::string_view label;  // printed under the fader; the group frame names the rest
    std::string_view group;  // title of the group frame printed around it
    Point origin;            // `fader column` origin
    constexpr FaderRects rects() const { return faderColumn(origin); }
};

enum class KnobKind { HpfType, HpfSlope, LpfType, LpfSlope };

// Three-position selector knob (0 to 2) of a filter group.
struct KnobPlace {
    KnobKind kind;
    std::string_view group;  // title of the group frame printed around it
    Point origin;
    constexpr Rect rect() const { return rectAt(origin, kKnobSize); }
};

struct ModulePage {
    Page id{};
    std::string_view title;
    Size size;
    Point returnButton;
    Point eqPassButton;
    std::span<const int> bandX;  // one `band column` per band, bands in order
    int bandY = 0;
    int bandwidthOffset = kBandwidthFieldOffset;
    std::span<const FaderPlace> faders{};  // in fader-array order
    std::span<const KnobPlace> knobs{};    // in knob-array order
    Rect chart;
    bool hasLogo = false;
    Point logo{};

    constexpr BandRects band(std::size_t i) const {
        return bandColumn({bandX[i], bandY}, bandwidthOffset);
    }
};

namespace detail {

inline constexpr Point kReturnButton{960, 8};

inline constexpr std::array<int, 15> kMicBandX{60,  103, 147, 189, 233, 276, 318, 361,
                                               404, 448, 491, 534, 578, 621, 664};
inline constexpr std::array<FaderPlace, 5> kMicFaders{{
    {FaderKind::Threshold, "Threshold", "Compressor", {732, 147}},
    {FaderKind::AttackTime, "Attack Time", "Compressor", {786, 147}},
    {FaderKind::ReleaseTime, "Release Time", "Compressor", {842, 147}},
    {FaderKind::Ratio, "Ratio", "Compressor", {898, 147}},
    {FaderKind::HpfFrequency, "Freq", "HPF", {956, 147}},
}};

inline constexpr std::array<int, 7> kMusicBandX{104, 159, 213, 267, 323, 378, 433};

// Main and Surround Output share one arrangement; Center and Subwoofer another.
inline constexpr std::array<int, 5> kWideBandX{134, 187, 238, 289, 342};
inline constexpr std::array<int, 5> kNarrowBandX{73, 125, 177, 229, 281};

inline constexpr std::array<FaderPlace, 5> kWideFaders{{
    {FaderKind::Threshold, "Threshold", "Compressor", {413, 136}},
    {FaderKind::AttackTime, "Attack Time", "Compressor", {466, 136}},
    {FaderKind::ReleaseTime, "Release Time", "Compressor", {522, 136}},
    {FaderKind::Ratio, "Ratio", "Compressor", {579, 136}},
    {FaderKind::HpfFrequency, "Freq", "HPF", {656, 136}},
}};
inline constexpr std::array<KnobPlace, 2> kWideKnobs{{
    {KnobKind::HpfType, "HPF", {731, 136}},
    {KnobKind::HpfSlope, "HPF", {731, 224}},
}};

inline constexpr std::array<FaderPlace, 6> kCenterFaders{{
    {FaderKind::Threshold, "Threshold", "Compressor", {374, 132}},
    {FaderKind::AttackTime, "Attack Time", "Compressor", {428, 132}},
    {FaderKind::ReleaseTime, "Release Time", "Compressor", {483, 132}},
    {FaderKind::Ratio, "Ratio", "Compressor", {540, 132}},
    {FaderKind::HpfFrequency, "Freq", "HPF", {618, 132}},
    {FaderKind::LpfFrequency, "Freq", "LPF", {826, 132}},
}};
inline constexpr std::array<FaderPlace, 7> kSubFaders{{
    {FaderKind::Threshold, "Threshold", "Compressor", {374, 132}},
    {FaderKind::AttackTime, "Attack Time", "Compressor", {428, 132}},
    {FaderKind::ReleaseTime, "Release Time", "Compressor", {483, 132}},
    {FaderKind::Ratio, "Ratio", "Compressor", {540, 132}},
    {FaderKind::HpfFrequency, "Freq", "HPF", {618, 132}},
    {FaderKind::LpfFrequency, "Freq", "LPF", {826, 132}},
    {FaderKind::Decay, "", "Decay", {1021, 132}},
}};
inline constexpr std::array<KnobPlace, 4> kTwoFilterKnobs{{
    {KnobKind::HpfType, "HPF", {693, 132}},
    {KnobKind::HpfSlope, "HPF", {693, 220}},
    {KnobKind::LpfType, "LPF", {901, 132}},
    {KnobKind::LpfSlope, "LPF", {901, 220}},
}};

inline constexpr std::array<int, 3> kEffectBandX{107, 161, 215};
inline constexpr std::array<FaderPlace, 8> kEchoFaders{{
    {FaderKind::EchoLevel, "Echo Level", "Echo Parameters", {305, 140}},
    {FaderKind::EchoDelay, "Echo Delay", "Echo Parameters", {355, 140}},
    {FaderKind::EchoRepeat, "Echo Repeat", "Echo Parameters", {404, 140}},
    {FaderKind::PreDelay, "PreDelay", "Echo Parameters", {452, 140}},
    {FaderKind::DelayOffset, "Delay L-R", "Echo Parameters", {500, 140}},
    {FaderKind::PreDelayOffset, "PreDelay L-R", "Echo Parameters", {548, 140}},
    {FaderKind::HpfFrequency, "Echo HPF", "Echo Parameters", {596, 140}},
    {FaderKind::LpfFrequency, "Echo LPF", "Echo Parameters", {644, 140}},
}};
inline constexpr std::array<FaderPlace, 5> kReverbFaders{{
    {FaderKind::ReverbLevel, "Rev Level", "Reverb Parameters", {305, 140}},
    {FaderKind::ReverbTime, "Rev Time", "Reverb Parameters", {355, 140}},
    {FaderKind::ReverbPreDelay, "Rev PreDelay", "Reverb Parameters", {404, 140}},
    {FaderKind::HpfFrequency, "Rev HPF", "Reverb Parameters", {452, 140}},
    {FaderKind::LpfFrequency, "Rev LPF", "Reverb Parameters", {500, 140}},
}};

}  // namespace detail

inline constexpr ModulePage kMicEqualizerPage{
    .id = Page::MicEq,
    .title = "Mic Equalizer",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {720, 40},
    .bandX = detail::kMicBandX,
    .bandY = 134,
    .bandwidthOffset = kRaisedBandwidthFieldOffset,
    .faders = detail::kMicFaders,
    .chart = {0, 352, 1000, 248},
    .hasLogo = false,
};

inline constexpr ModulePage kMainOutputPage{
    .id = Page::MainOutput,
    .title = "Main Output",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {400, 35},
    .bandX = detail::kWideBandX,
    .bandY = 129,
    .bandwidthOffset = kBandwidthFieldOffset,
    .faders = detail::kWideFaders,
    .knobs = detail::kWideKnobs,
    .chart = {0, 352, 1000, 248},
    .hasLogo = true,
    .logo = {838, 109},
};

inline constexpr ModulePage kCenterOutputPage{
    .id = Page::CenterOutput,
    .title = "Center Output",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {357, 35},
    .bandX = detail::kNarrowBandX,
    .bandY = 121,
    .bandwidthOffset = kBandwidthFieldOffset,
    .faders = detail::kCenterFaders,
    .knobs = detail::kTwoFilterKnobs,
    .chart = {0, 345, 1000, 255},
    .hasLogo = false,
};

inline constexpr ModulePage kSurroundOutputPage{
    .id = Page::SurroundOutput,
    .title = "Surround Output",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {400, 35},
    .bandX = detail::kWideBandX,
    .bandY = 129,
    .bandwidthOffset = kBandwidthFieldOffset,
    .faders = detail::kWideFaders,
    .knobs = detail::kWideKnobs,
    .chart = {0, 352, 1000, 248},
    .hasLogo = true,
    .logo = {838, 109},
};

inline constexpr ModulePage kSubwooferOutputPage{
    .id = Page::SubOutput,
    .title = "Subwoofer Output",
    .size = kSubwooferPageSize,
    .returnButton = {1020, 8},
    .eqPassButton = {400, 35},
    .bandX = detail::kNarrowBandX,
    .bandY = 121,
    .bandwidthOffset = kBandwidthFieldOffset,
    .faders = detail::kSubFaders,
    .knobs = detail::kTwoFilterKnobs,
    .chart = {0, 345, 1050, 255},
    .hasLogo = false,
};

inline constexpr ModulePage kMusicEqualizerPage{
    .id = Page::MusicEq,
    .title = "Music Equalizer",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {500, 35},
    .bandX = detail::kMusicBandX,
    .bandY = 134,
    .bandwidthOffset = kRaisedBandwidthFieldOffset,
    .chart = {0, 355, 1000, 245},
    .hasLogo = true,
    .logo = {825, 115},
};

inline constexpr ModulePage kEchoEffectPage{
    .id = Page::EchoEffect,
    .title = "Echo Effect",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {300, 35},
    .bandX = detail::kEffectBandX,
    .bandY = 133,
    .bandwidthOffset = kRaisedBandwidthFieldOffset,
    .faders = detail::kEchoFaders,
    .chart = {0, 352, 1000, 248},
    .hasLogo = true,
    .logo = {810, 100},
};

inline constexpr ModulePage kReverbEffectPage{
    .id = Page::ReverbEffect,
    .title = "Reverb Effect",
    .size = kPageSize,
    .returnButton = detail::kReturnButton,
    .eqPassButton = {300, 35},
    .bandX = detail::kEffectBandX,
    .bandY = 133,
    .bandwidthOffset = kRaisedBandwidthFieldOffset,
    .faders = detail::kReverbFaders,
    .chart = {0, 352, 1000, 248},
    .hasLogo = true,
    .logo = {810, 100},
};

// All module pages, in window order (Page order).
inline constexpr std::array<const ModulePage*, 8> kModulePageLayouts{
    &kMicEqualizerPage,    &kMainOutputPage,     &kCenterOutputPage, &kSurroundOutputPage,
    &kSubwooferOutputPage, &kMusicEqualizerPage, &kEchoEffectPage,   &kReverbEffectPage};

// The layout of a module page (Page::MicEq to Page::ReverbEffect).
constexpr const ModulePage& modulePage(Page id) {
    return *kModulePageLayouts[static_cast<std::size_t>(id) -
                               static_cast<std::size_t>(Page::MicEq)];
}
static_assert(&modulePage(Page::ReverbEffect) == &kReverbEffectPage);

}  // namespace kdsp::layout
