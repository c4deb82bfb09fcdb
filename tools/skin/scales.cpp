/*
 * Builds the value range and the list of marks that a fader's printed scale is drawn from, plus
 * the fixed label lists for selector knobs. Values are in the parameter's own units, so a mark
 * lands where the cap stands for that value. Ranges come from the parameter catalog, the length of
 * a text table, a caller's maximum or the pair offset limits, while most mark texts are written
 * out here and have to be kept in step with those ranges by hand.
 */
#include "tools/skin/scales.h"

#include <cmath>

#include "core/parameter_catalog.h"
#include "core/parameter_commands.h"

namespace kdsp::skin {

namespace {

// Frequency index of a frequency: 36 steps per octave, index 203 at 1000 Hz.
double freqIndex(double hz) {
    // 2000 Hz gives 203 + 36 = 239, and 100 Hz about 83.4. Results are not rounded, so a mark may
    // fall between two steps of the fader.
    return 203.0 + 36.0 * std::log2(hz / 1000.0);
}

FaderScale stepped(double min, double max, double step, double labelEvery) {
    FaderScale s{min, max, {}};
    // The 1e-9 keeps the mark at max when repeated adding overshoots it slightly. If the range is
    // no multiple of step, the last mark stays below max while the scale still ends at max.
    for (double v = min; v <= max + 1e-9; v += step) {
        // Numbers are counted from min, not from zero: 0 to 100 in steps of 10 with a number every
        // 20 gives eleven marks and numbers at 0, 20, 40, 60, 80 and 100.
        const bool labelled = std::fmod(v - min, labelEvery) < 1e-9;
        s.marks.push_back({v, labelled ? QString::number(v) : QString()});
    }
    return s;
}

FaderScale table(const std::vector<QString>& texts, const std::vector<int>& labelled) {
    // The fader's value is an index into the texts, so seven texts make a scale of 0 to 6 with
    // equal distances, whatever quantities the texts name.
    FaderScale s{0, static_cast<double>(texts.size() - 1), {}};
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        // An empty list of indices means that every text is shown.
        bool show = labelled.empty();
        for (int l : labelled) show = show || l == i;
        s.marks.push_back({static_cast<double>(i), show ? texts[i] : QString()});
    }
    return s;
}

// The range a fader of the page edits, from the parameter catalog.
catalog::ControlRange rangeAt(std::size_t at) {
    return catalog::ControlRangeAt(at);
}

FaderScale frequency() {
    const catalog::ControlRange range = rangeAt(FilterOffset(0) + filter_rec::FreqIndex);
    // Filter 0 supplies the range for high-pass and low-pass faders alike. The bottom mark is a
    // plain 0 because 20 Hz works out at about -0.2. The top mark follows the catalog but its text
    // does not, so a new maximum needs a new text.
    return {double(range.min),
            double(range.max),
            {{0, QStringLiteral("20Hz")},
             {freqIndex(50), {}},
             {freqIndex(100), QStringLiteral("100")},
             {freqIndex(200), {}},
             {freqIndex(500), {}},
             {203, QStringLiteral("1K")},
             {freqIndex(2000), {}},
             {freqIndex(5000), QStringLiteral("5K")},
             {freqIndex(10000), {}},
             {double(range.max), QStringLiteral("22K")}}};
}

}  // namespace

FaderScale levelScale(int max) {
    return stepped(0, max, 10, max > 60 ? 20 : 10);
}

FaderScale bandGainScale() {
    const catalog::ControlRange range = rangeAt(BandOffset(0) + eq_band::Gain);
    FaderScale s{double(range.min), double(range.max), {}};
    // Marks are stored in tenths: +12 becomes 120 and -24 becomes -240. Zero gets no plus sign.
    for (int db = 12; db >= -24; db -= 6)
        s.marks.push_back(
            {db * 10.0, db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db)});
    return s;
}

FaderScale moduleFaderScale(layout::FaderKind kind) {
    using layout::FaderKind;
    switch (kind) {
        case FaderKind::Threshold: {
            const catalog::ControlRange range =
                rangeAt(CompressorOffset(0) + compressor_rec::Threshold);
            FaderScale s{double(range.min), double(range.max), {}};
            // Numbered and plain marks are added in separate runs; the order is free, since
            // printFaderSlot places each mark by its value alone.
            for (int v : {22, 10, 0, -10, -20}) s.marks.push_back({double(v), QString::number(v)});
            for (int v : {15, 5, -5, -15}) s.marks.push_back({double(v), {}});
            return s;
        }
        case FaderKind::AttackTime:
            return table({"1ms", "2ms", "5ms", "10ms", "20ms", "50ms", "100ms"}, {});
        case FaderKind::ReleaseTime:
            return table({"2X", "4X", "8X", "16X", "32X"}, {});
        case FaderKind::Ratio: {
            // The numbered entries are 1:1, 1:2, 1:4, 1:6, 1:10 and 1:INF; the rest get a short
            // tick. The indices count into this list, so inserting a ratio shifts them.
            FaderScale s = table({"1:1", "1:1.5", "1:2", "1:3", "1:4", "1:5", "1:6", "1:8", "1:10",
                                  "1:13", "1:16", "1:INF"},
                                 {0, 2, 4, 6, 8, 11});
            s.spacedGlyphs = true;
            return s;
        }
        case FaderKind::HpfFrequency:
        case FaderKind::LpfFrequency:
            return frequency();
        case FaderKind::Decay: {
            const catalog::ControlRange range = rangeAt(offset::SubDecay);
            // Using the maximum as the number interval leaves numbers only at the ends when the
            // range starts at 0, and the lower one is then replaced by OFF.
            FaderScale s = stepped(range.min, range.max, 10, range.max);
            s.marks.front().text = QStringLiteral("OFF");
            return s;
        }
        case FaderKind::EchoLevel:
        case FaderKind::EchoRepeat:
        case FaderKind::ReverbLevel:
        case FaderKind::ReverbTime: {
            // One range serves all four kinds, so their parameters need to share the limits of the
            // echo level.
            const catalog::ControlRange range = rangeAt(offset::EchoLevel);
            return stepped(range.min, range.max, 10, 20);
        }
        case FaderKind::EchoDelay: {
            const catalog::ControlRange range = rangeAt(offset::EchoDelay);
            return stepped(range.min, range.max, 50, 100);
        }
        case FaderKind::PreDelay:
        case FaderKind::ReverbPreDelay: {
            const catalog::ControlRange range = rangeAt(offset::ReverbPreDelay);
            return stepped(range.min, range.max, 25, 25);
        }
        case FaderKind::DelayOffset:
        case FaderKind::PreDelayOffset: {
            FaderScale s{double(kPairOffsetMin), double(kPairOffsetMax), {}};
            for (int v : {99, 50, 0, -50, -99}) s.marks.push_back({double(v), QString::number(v)});
            for (int v : {75, 25, -25, -75}) s.marks.push_back({double(v), {}});
            return s;
        }
    }
    // Reached only by a value outside the listed kinds: a scale without marks, whose ends still
    // differ so that markY can divide. Without a default label, compilers can warn when a new kind
    // is not handled.
    return {0, 1, {}};
}

std::vector<QString> filterTypeLabels() {
    // The two long names break after a hyphen: on one line they would meet under the knob.
    return {QStringLiteral("Butter-\nworth"), QStringLiteral("Bessel"),
            QStringLiteral("Linkwitz-\nRiley")};
}

std::vector<QString> slopeLabels() {
    return {QStringLiteral("12dB"), QStringLiteral("18dB"), QStringLiteral("24dB")};
}

// The index in the list is the knob position, so reordering the entries moves labels to other
// positions.
std::vector<QString> musicInputLabels() {
    return {QStringLiteral("BGM"), QStringLiteral("VOD"), QStringLiteral("DVD"),
            QStringLiteral("COX"), QStringLiteral("OPT")};
}

std::vector<QString> fbExLabels() {
    return {QStringLiteral("OFF"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("3"),   QStringLiteral("4"), QStringLiteral("5")};
}

}  // namespace kdsp::skin
