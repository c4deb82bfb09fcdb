/*
 * Turns filter text into TextFilter records and works out the Q each one implies. ParseEqText cuts
 * the text into numbered lines and drops comments; ReadLine splits a line into words and passes a
 * LineReader over them through ReadFilter and ReadParameters, after which Check tests the values.
 * A problem on the way is thrown as Failure, which ParseEqText catches line by line and lists as a
 * skipped line, so one bad line does not stop the reading of the next. The conversions at the end
 * share no state with the parser and rely on the positive widths and slopes it enforces.
 */
#include "eq/eq_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace kdsp::eq {
namespace {

constexpr double kButterworthQ = 0.70710678118654752;
// A shelf written with a slope in dB per octave: 12 dB per octave is the steepest a
// second-order shelf rises without overshoot, the cookbook's S = 1.
constexpr double kDbPerUnitSlope = 12.0;
// Every filter lies below half the 48 kHz sample rate of the device.
constexpr double kHighestHz = 24000.0;

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Words of a line: blanks separate them, and a colon is a word of its own.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        // A moved-from string has unspecified content, so it is cleared before the next word is
        // gathered.
        word.clear();
    };
    for (const char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            flush();
        } else if (c == ':') {
            flush();
            words.emplace_back(":");
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

// A failure carries the reason the line is skipped.
struct Failure {
    std::string reason;
};

// Sign, digits and at most one point with digits around it: the format's numbers.
double Number(const std::string& word, std::string_view what) {
    // A comma gets its own message, since it is what a locale with decimal commas writes.
    const bool comma = word.find(',') != std::string::npos;
    if (comma)
        throw Failure{std::string(what) + " \"" + word +
                      "\" has a decimal comma; the format writes a point"};
    const char* begin = word.data();
    const char* end = begin + word.size();
    // from_chars takes a minus but no plus, so "+3.5" is read from the 3.
    if (begin != end && *begin == '+') ++begin;
    // Keeps out words such as "inf" and "nan", which from_chars would accept. A minus in the
    // middle passes here, but "1-2" still fails below: from_chars stops before the minus and ptr
    // is not end.
    const bool plain =
        begin != end && std::all_of(begin, end, [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        });
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (!plain || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw Failure{std::string(what) + " \"" + word + "\" is not a number"};
    return value;
}

// A cursor over the words of one line that only moves forward. take throws at the end of the line,
// so callers need not test for a missing word. accept leaves the cursor where it is when the word
// differs, which suits optional units. Its keyword must be given in upper case, because only the
// text's side is converted.
class LineReader {
  public:
    explicit LineReader(std::vector<std::string> words) : words_(std::move(words)) {}
    bool done() const { return next_ >= words_.size(); }
    // Empty means the end of the line, as Words never stores an empty word.
    std::string peekUpper() const { return done() ? std::string() : Upper(words_[next_]); }
    std::string take(std::string_view what) {
        if (done()) throw Failure{std::string("ends before its ") + std::string(what)};
        return words_[next_++];
    }
    // Takes the next word when it is this keyword (any case).
    bool accept(std::string_view keyword) {
        if (peekUpper() != keyword) return false;
        ++next_;
        return true;
    }

  private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

struct TypeName {
    std::string_view code;
    TextType type;
    // Check refuses a line of such a type without Gain; even 0 dB must be written out.
    bool needsGain;
};
constexpr TypeName kTypes[] = {
    {"PK", TextType::Peak, true},      {"PEQ", TextType::Peak, true},
    {"LS", TextType::LowShelf, true},  {"LSC", TextType::LowShelf, true},
    {"HS", TextType::HighShelf, true}, {"HSC", TextType::HighShelf, true},
    {"LP", TextType::LowPass, false},  {"LPQ", TextType::LowPass, false},
    {"HP", TextType::HighPass, false}, {"HPQ", TextType::HighPass, false},
    {"NO", TextType::Notch, false},    {"BP", TextType::BandPass, false},
    {"AP", TextType::AllPass, false},
};

// Compares exactly, so the code must already be in upper case.
const TypeName* FindType(const std::string& upper) {
    for (const TypeName& t : kTypes)
        if (t.code == upper) return &t;
    return nullptr;
}

bool IsShelf(TextType type) {
    return type == TextType::LowShelf || type == TextType::HighShelf;
}

// "6dB" or "6 dB" right after a shelf's type.
void ReadShelfSlopeDb(LineReader& in, TextFilter& f) {
    std::string word = in.peekUpper();
    // Only a digit or a point can begin a slope. A word such as "Fc" stays in place for
    // ReadParameters.
    if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.'))
        return;
    word = in.take("slope");
    // "6dB" is one word and loses its last two letters before it is read as 6; in "6 dB" the unit
    // is a word of its own, taken after the number.
    const bool joined = word.size() > 2 && Upper(word.substr(word.size() - 2)) == "DB";
    if (joined) word.resize(word.size() - 2);
    f.shelfSlopeDb = Number(word, "slope");
    if (!joined && !in.accept("DB")) throw Failure{"a shelf slope needs its unit dB"};
    if (*f.shelfSlopeDb <= 0.0) throw Failure{"a shelf slope must be above 0 dB"};
}

// Parameters may come in any order, and a repeated one overwrites the earlier value. The units
// after Fc and Gain are optional but must stand apart: "63 Hz" is read, while "63Hz" is a single
// word that Number refuses.
void ReadParameters(LineReader& in, TextFilter& f, bool& hasGain) {
    bool hasFc = false;
    while (!in.done()) {
        const std::string key = Upper(in.take("parameter"));
        if (key == "FC") {
            f.hz = Number(in.take("frequency"), "frequency");
            in.accept("HZ");
            hasFc = true;
        } else if (key == "GAIN") {
            f.gainDb = Number(in.take("gain"), "gain");
            in.accept("DB");
            hasGain = true;
        } else if (key == "Q") {
            f.q = Number(in.take("Q"), "Q");
        } else if (key == "BW") {
            // The unit comes before the number here, as in "BW Oct 0.5".
            if (!in.accept("OCT")) throw Failure{"only a bandwidth in octaves (BW Oct) is read"};
            f.bandwidthOct = Number(in.take("bandwidth"), "bandwidth");
        } else if (key == "S" && IsShelf(f.type)) {
            f.shelfSlope = Number(in.take("slope"), "slope");
        } else {
            throw Failure{"unknown parameter \"" + key + "\""};
        }
    }
    if (!hasFc) throw Failure{"no frequency (Fc)"};
}

void Check(const TextFilter& f, bool needsGain, bool hasGain) {
    // Both ends are excluded: 0 and 24000 are refused themselves.
    if (!(f.hz > 0.0 && f.hz < kHighestHz))
        throw Failure{"frequency outside 0 to 24000 Hz, half the 48 kHz sample rate"};
    if (needsGain && !hasGain) throw Failure{"no gain"};
    if (f.q && !(*f.q > 0.0)) throw Failure{"Q must be above 0"};
    if (f.bandwidthOct && !(*f.bandwidthOct > 0.0)) throw Failure{"bandwidth must be above 0"};
    if (f.shelfSlope && !(*f.shelfSlope > 0.0)) throw Failure{"slope must be above 0"};
    // LP, HP and the shelves may leave the width out, as CookbookQ then finds a Q without it. LPQ
    // and HPQ share their TextType with LP and HP, so only the code as written tells them apart.
    const bool needsWidth = f.type == TextType::Peak || f.type == TextType::Notch ||
                            f.type == TextType::BandPass || f.type == TextType::AllPass ||
                            f.code == "LPQ" || f.code == "HPQ";
    if (needsWidth && !f.q && !f.bandwidthOct) throw Failure{"no Q or bandwidth (BW Oct)"};
}

// "Filter [N]:" is already read. Nothing for REW's unused slots ("OFF None").
std::optional<TextFilter> ReadFilter(LineReader& in, TextFilter f) {
    const std::string state = Upper(in.take("ON or OFF"));
    if (state != "ON" && state != "OFF") throw Failure{"ON or OFF expected, not \"" + state + "\""};
    // An OFF filter is still read and checked in full, and is kept with on set to false.
    f.on = state == "ON";
    f.code = Upper(in.take("type"));
    // Returns before any parameter is asked for, because an unused slot has no frequency and would
    // fail.
    if (f.code == "NONE") return std::nullopt;
    const TypeName* type = FindType(f.code);
    if (!type) throw Failure{"unknown filter type \"" + f.code + "\""};
    f.type = type->type;
    // The type must be set by now: the slope stands directly after it, and ReadParameters takes S
    // only for shelves.
    if (IsShelf(f.type)) ReadShelfSlopeDb(in, f);
    bool hasGain = false;
    ReadParameters(in, f, hasGain);
    Check(f, type->needsGain, hasGain);
    return f;
}

void ReadLine(std::string_view line, int number, EqText& out) {
    LineReader in(Words(line));
    const std::string head = in.peekUpper();
    if (head == "PREAMP") {
        in.take("Preamp");
        if (!in.accept(":")) throw Failure{"Preamp without its colon"};
        out.preampDb += Number(in.take("gain"), "gain");
        in.accept("DB");
        if (!in.done()) throw Failure{"more than a gain after Preamp"};
        out.hasPreamp = true;
        return;
    }
    if (head != "FILTER") throw Failure{"not a filter or preamp line"};
    TextFilter f;
    f.line = number;
    f.label = in.take("Filter");
    if (!in.accept(":")) {
        // Prose can begin with the same word, as in "Filter settings". A second word that is not
        // all digits gives such a line the same reason as other foreign lines.
        const std::string number = in.take("filter number");
        if (!std::all_of(number.begin(), number.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            throw Failure{"not a filter or preamp line"};
        f.label += " " + number;
        if (!in.accept(":")) throw Failure{"Filter without its colon"};
    }
    // Added only once it is read and checked, so a failing line leaves no partial filter in the
    // list.
    if (auto filter = ReadFilter(in, std::move(f))) out.filters.push_back(std::move(*filter));
}

}  // namespace

EqText ParseEqText(std::string_view text) {
    EqText out;
    int number = 0;
    std::size_t start = 0;
    // With <= an empty text, or the empty piece after a final line break, still goes through once;
    // the break at the end of the body then ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        // Blank and comment lines count too, so the numbers match those an editor shows.
        ++number;
        const std::string_view whole = text.substr(start, end - start);
        const std::string_view line = whole.substr(0, whole.find('#'));
        if (line.find_first_not_of(" \t\f\v") != std::string_view::npos) {
            try {
                ReadLine(line, number, out);
            } catch (const Failure& failure) {
                out.skipped.push_back({number, std::string(whole), failure.reason});
            }
        }
        if (end == text.size()) break;
        // CR LF is one line end.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

double OctavesToQ(double octaves) {
    // One octave gives ratio 2 and Q = 1.414 / 1 = 1.414. Zero octaves would divide by zero, so
    // the width must be above 0.
    const double ratio = std::exp2(octaves);
    return std::sqrt(ratio) / (ratio - 1.0);
}

double QToOctaves(double q) {
    // 2^(N/2) - 2^(-N/2) = 1/Q, solved for N.
    const double x = 1.0 / (2.0 * q);
    // Q 1.414 gives x = 0.354, the sum 1.414, its log2 0.5, and so 1 octave again.
    return 2.0 * std::log2(x + std::sqrt(x * x + 1.0));
}

double CookbookQ(const TextFilter& f) {
    // The first width present wins: Q, then bandwidth, then S, then the slope in dB.
    if (f.q) return *f.q;
    if (f.bandwidthOct) return OctavesToQ(*f.bandwidthOct);
    const std::optional<double> slope =
        f.shelfSlope ? f.shelfSlope
                     : (f.shelfSlopeDb ? std::optional<double>(*f.shelfSlopeDb / kDbPerUnitSlope)
                                       : std::nullopt);
    if (slope && IsShelf(f.type)) {
        const double a = std::pow(10.0, f.gainDb / 40.0);
        // "LS 6dB" at +6 dB has slope 0.5 and a = 1.413, so this is 2.120 * 1 + 2 = 4.120 and Q is
        // 0.493. Slope 1 gives 2, hence Q 0.707, at whatever gain.
        const double inverse = (a + 1.0 / a) * (1.0 / *slope - 1.0) + 2.0;
        // A slope above 1 with a large gain can bring this to 0 or below: S 2 at 40 dB gives 10.1
        // * -0.5 + 2 = -3.05. That has no usable root, so the default Q is returned.
        if (inverse > 0.0) return 1.0 / std::sqrt(inverse);
    }
    return kButterworthQ;
}

}  // namespace kdsp::eq
