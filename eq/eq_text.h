// The filter text of Equalizer APO, which Room EQ Wizard exports and most EQ sharing uses:
// one filter a line, "Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10", "Preamp: -3.5 dB" lines,
// comments from '#'. Keywords are read in any letter case; numbers are written with a point,
// as the format has them whatever the writer's locale. A line that is not a filter or a
// preamp is listed as skipped with the reason, never guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdsp::eq {

enum class TextType {
    Peak,       // PK, PEQ
    LowShelf,   // LS, LSC
    HighShelf,  // HS, HSC
    LowPass,    // LP, LPQ
    HighPass,   // HP, HPQ
    Notch,      // NO
    BandPass,   // BP
    AllPass,    // AP
};

struct TextFilter {
    int line = 0;       // 1-based line number in the text
    std::string label;  // "Filter 3", or "Filter" when the line carries no number
    bool on = true;
    TextType type = TextType::Peak;
    std::string code;  // the type as written, upper case: "PK", "LSC"
    double hz = 0.0;
    double gainDb = 0.0;
    std::optional<double> q;
    std::optional<double> bandwidthOct;
    std::optional<double> shelfSlope;    // S of a shelf
    std::optional<double> shelfSlopeDb;  // a shelf's slope in dB per octave ("LS 6dB")
};

struct SkippedLine {
    int line = 0;
    std::string text;    // the line as written, without its line end
    std::string reason;  // why it was not read
};

struct EqText {
    double preampDb = 0.0;  // the sum of every Preamp line
    bool hasPreamp = false;
    std::vector<TextFilter> filters;
    std::vector<SkippedLine> skipped;
};

EqText ParseEqText(std::string_view text);

// The Q the format's biquad formulas use for the filter: the given Q, the bandwidth turned
// into Q, a shelf's slope turned into Q at its gain, or the format's default of 1/sqrt 2.
double CookbookQ(const TextFilter& filter);
// Q of a bandwidth in octaves, and back.
double OctavesToQ(double octaves);
double QToOctaves(double q);

}  // namespace kdsp::eq
