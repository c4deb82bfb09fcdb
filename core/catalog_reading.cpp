// Texts read back into stored values: the texts the pages show, and numbers in a field's
// physical unit. Both are matched against the catalog's own texts and physical values, so
// no text or scale is written down a second time here.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp::catalog {
namespace {

// Fields with more values than this are not matched against every text they can show.
constexpr int64_t kMaxTextCandidates = 1024;
constexpr double kRelativeTolerance = 1e-6;
constexpr double kKilo = 1000.0;

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Letter case, blanks, and dashes or underscores between letters do not matter:
// "low-shelf", "Low Shelf" and "lowshelf" are one text; "-5" keeps its sign.
std::string Folded(std::string_view text) {
    std::string folded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        const bool joiner = c == '-' || c == '_';
        if (joiner && i > 0 && i + 1 < text.size() && IsLetter(text[i - 1]) &&
            IsLetter(text[i + 1])) {
            continue;
        }
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// The image with the field given an edited value (the stored value Read gives back after).
ParameterImage With(const ParameterImage& image, const Field& field, int64_t value) {
    ParameterImage edited = image;
    Write(edited, field, value);
    return edited;
}

// Every stored value the field can hold after an edit: the edited values, and for a mix byte
// each of them with its source switch on and off.
std::vector<int64_t> StoredCandidates(const ParameterImage& image, const Field& field) {
    std::vector<int64_t> stored;
    for (int64_t v = field.min; v <= field.max; ++v) {
        const int64_t whole = Read(With(image, field, v), field);
        stored.push_back(whole);
        if (field.member->text == TextKind::MixLevel) stored.push_back(whole ^ kMixSourceOffBit);
    }
    return stored;
}

std::optional<int64_t> MatchShownText(const ParameterImage& image, const Field& field,
                                      std::string_view text) {
    if (!field.hasText() || field.max - field.min > kMaxTextCandidates) return std::nullopt;
    const std::string typed = Folded(text);
    for (const int64_t stored : StoredCandidates(image, field)) {
        ParameterImage edited = image;
        WriteStored(edited, field, stored);
        if (const auto shown = Text(edited, field); shown && Folded(*shown) == typed) {
            return stored;
        }
    }
    return std::nullopt;
}

struct UnitWord {
    Unit unit;
    std::string_view word;  // folded
    double factor;
};
constexpr UnitWord kUnitWords[] = {
    {Unit::Hz, "hz", 1.0},      {Unit::Hz, "khz", kKilo},       {Unit::Decibel, "db", 1.0},
    {Unit::Octave, "oct", 1.0}, {Unit::Octave, "octaves", 1.0}, {Unit::Millisecond, "ms", 1.0},
};

// "-5.5dB", "1kHz", "0.50 oct", "250": the number in the field's unit.
std::optional<double> NumberInUnit(std::string_view text, Unit unit) {
    const std::string folded = Folded(text);
    const std::size_t end = folded.find_first_not_of("+-0123456789.");
    const std::string number = folded.substr(0, end);
    const std::string word = end == std::string::npos ? std::string() : folded.substr(end);
    double factor = 1.0;
    if (!word.empty()) {
        const auto* known = std::find_if(std::begin(kUnitWords), std::end(kUnitWords),
                                         [&](const UnitWord& w) { return w.word == word; });
        if (known == std::end(kUnitWords) || known->unit != unit) return std::nullopt;
        factor = known->factor;
    }
    const auto value = ParseDecimal(number, '.');
    if (!value) return std::nullopt;
    return *value * factor;
}

double PhysicalOf(const ParameterImage& image, const Field& field, int64_t value) {
    const auto physical = Physical(With(image, field, value), field);
    return physical ? physical->value : 0.0;
}

bool Same(double a, double b) {
    return std::fabs(a - b) <= kRelativeTolerance * std::max(1.0, std::fabs(b));
}

// The control's steps: edited values a whole number of control units apart.
struct Steps {
    int64_t first;
    int64_t last;
    int64_t size;
};
Steps StepsOf(const Field& field) {
    const int64_t size = field.member->controlScale;
    return {field.min / size, field.max / size, size};
}

// The smallest step whose physical value is at least x: the physical values of a field grow
// with its stored values.
int64_t FirstAtLeast(const ParameterImage& image, const Field& field, double x) {
    const Steps steps = StepsOf(field);
    int64_t lo = steps.first;
    int64_t hi = steps.last;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const double at = PhysicalOf(image, field, mid * steps.size);
        if (at < x && !Same(at, x)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo * steps.size;
}

// A band's type limits its frequency as the value field's entry does: the index that entry
// stores for the step's own frequency.
int64_t LimitedByEntry(const ParameterImage& image, const Field& field, int64_t index) {
    char hz[32];
    std::snprintf(hz, sizeof hz, "%.9g", PhysicalOf(image, field, index));
    const EntryResult entry = TypedEntry(image, field, hz, '.');
    return entry.value ? *entry.value : index;
}

TextReading Stored(const ParameterImage& image, const Field& field, TextReading::Status status,
                   int64_t value) {
    return {status, Read(With(image, field, value), field)};
}

TextReading ReadNumber(const ParameterImage& image, const Field& field, double x) {
    using S = TextReading::Status;
    const Steps steps = StepsOf(field);
    const int64_t first = steps.first * steps.size;
    const int64_t last = steps.last * steps.size;
    const double lowest = PhysicalOf(image, field, first);
    const double highest = PhysicalOf(image, field, last);
    if ((x < lowest && !Same(x, lowest)) || (x > highest && !Same(x, highest))) {
        return {S::OutOfRange, 0, Read(With(image, field, first), field),
                Read(With(image, field, last), field)};
    }
    const int64_t above = FirstAtLeast(image, field, x);
    const int64_t below = above - steps.size;
    const bool exact = Same(PhysicalOf(image, field, above), x);
    if (!exact && field.member->unit != Unit::Hz) {
        return {S::Between, 0, Read(With(image, field, below), field),
                Read(With(image, field, above), field)};
    }
    // A frequency goes to the nearest step on the scale's own terms: by ratio.
    int64_t chosen = above;
    if (!exact && std::log(PhysicalOf(image, field, above) / x) >
                      std::log(x / PhysicalOf(image, field, below))) {
        chosen = below;
    }
    if (EntryRuleOf(field) == EntryRule::BandFreq) {
        const int64_t limited = LimitedByEntry(image, field, chosen);
        if (limited != chosen) return Stored(image, field, S::Limited, limited);
    }
    return Stored(image, field, exact ? S::Exact : S::Nearest, chosen);
}

}  // namespace

void WriteStored(ParameterImage& image, const Field& field, int64_t stored) {
    if (field.encoding == Encoding::Low7 || field.encoding == Encoding::Masked) {
        WriteU8(image, field.offset, static_cast<uint8_t>(stored));
        return;
    }
    Write(image, field, stored);
}

TextReading ReadText(const ParameterImage& image, const Field& field, std::string_view text) {
    if (const auto stored = MatchShownText(image, field, text)) {
        return {TextReading::Status::Exact, *stored};
    }
    const Unit unit = field.member->unit;
    if (unit == Unit::None || !field.hasText()) return {};
    const auto x = NumberInUnit(text, unit);
    if (!x) return {};
    return ReadNumber(image, field, *x);
}

}  // namespace kdsp::catalog
