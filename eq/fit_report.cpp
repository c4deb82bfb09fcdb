/*
 * Lays out a finished FitReport as plain text without computing any of the fit. FitReportText
 * walks the placements and joins what Asked says of the text's filter to what Realised says of the
 * device's. Skipped lines, the page's notes and the overall figures follow.
 */
#include "eq/fit_report.h"

#include <cstdio>

namespace kdsp::eq {
namespace {

using Target = Placement::Target;

// Output is cut at 159 characters without an error, so text of open length, such as labels and
// notes, is joined as strings instead. A string argument must be passed as a C string.
std::string Printf(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string Hz(double hz) {
    // 63 gives "63.0 Hz" and 1250.4 gives "1250 Hz".
    return hz < 1000.0 ? Printf("%.1f Hz", hz) : Printf("%.0f Hz", hz);
}

std::string Asked(const TextFilter& f) {
    std::string text = (f.on ? "" : "OFF ") + f.code + " " + Hz(f.hz);
    if (f.type == TextType::Peak || f.type == TextType::LowShelf || f.type == TextType::HighShelf)
        text += Printf(" %+.1f dB", f.gainDb);
    // Printed even when the line wrote no Q: "LP 80.0 Hz Q 0.707".
    text += Printf(" Q %.3f", CookbookQ(f));
    return text;
}

std::string Realised(const Placement& p) {
    std::string where;
    switch (p.target) {
        // p.band counts from 0, so 2 prints as "band 3: PK 63.0 Hz -4.2 dB".
        case Target::Band:
            where = "band " + std::to_string(p.band + 1) + ": " + p.realisedShape + " " +
                    Hz(p.realisedHz) + Printf(" %+.1f dB", p.realisedGainDb);
            break;
        case Target::HighPass:
        case Target::LowPass:
            where = std::string(p.target == Target::HighPass ? "high-pass: " : "low-pass: ") +
                    p.realisedShape;
            // The exact word "off" in realisedShape is what leaves the frequency out.
            if (p.realisedShape != "off") where += " " + Hz(p.realisedHz);
            break;
        case Target::None:
            return "not imported";
    }
    if (p.realisedQ) where += Printf(" Q %.3f", *p.realisedQ);
    return where;
}

}  // namespace

std::string FitReportText(const FitReport& report, const EqText& text, const std::string& source) {
    std::string out = "Fit of " + source + " on " + report.pageTitle + ", bands " +
                      std::to_string(report.firstBand) + " to " + std::to_string(report.lastBand) +
                      ":\n";
    for (const Placement& p : report.placements) {
        // The index is not checked, so text must be the EqText the report was made from.
        const TextFilter& f = text.filters[p.filter];
        out += "  " + f.label + " (line " + std::to_string(f.line) + "): " + Asked(f) + " -> " +
               Realised(p) + "\n";
        for (const std::string& note : p.notes) out += "      " + note + "\n";
    }
    if (report.placements.empty()) out += "  no filters\n";
    for (const SkippedLine& s : text.skipped)
        out += "Skipped line " + std::to_string(s.line) + ": " + s.reason + ": " + s.text + "\n";
    for (const std::string& note : report.notes) out += note + "\n";
    out += Printf(
        "Difference from the text's response over the chart's 362 frequencies: "
        "largest %.2f dB (at %s), RMS %.2f dB.\n",
        report.largestDb, Hz(report.largestAtHz).c_str(), report.rmsDb);
    if (!report.closeFit())
        out += Printf(
            "The device cannot reproduce this EQ within 1 dB: the largest difference "
            "is %.2f dB.\n",
            report.largestDb);
    return out;
}

}  // namespace kdsp::eq
