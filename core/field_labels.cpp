/*
 * Turns catalog fields, and the differences between two images, into wording for the user. Labels
 * are made by splitting catalog names into words and replacing some through a small table; record
 * labels, field labels and tooltips all build on that step. To describe a change, the two images
 * are compared field by field and the narrowest label covering every difference is chosen. Field
 * pointers returned here point into the catalog's own list, and some comparisons go by address, so
 * callers should pass fields from that list, not copies.
 */
#include "core/field_labels.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace kdsp {
namespace {

using catalog::Field;
using catalog::Shape;

// Words of the catalog's names that read as abbreviations or stand for another word.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kWords{{
    {"Eq", "EQ"},
    {"Hpf", "HPF"},
    {"Lpf", "LPF"},
    {"Fb", "FB"},
    {"Ex", "EX"},
    {"Comp", "compressor"},
    {"Freq", "frequency"},
    {"Q", "bandwidth"},
    {"Rev", "reverb"},
    {"L", "L"},
    {"R", "R"},
    {"B", "B"},
    {"On", "on/off"},
    {"LR", "L-R"},
}};
// Words that only say how a value is stored.
constexpr std::array<std::string_view, 1> kDroppedWords{"Index"};

// Table words match whole and by exact case, and their replacement is used as it stands even at
// the start of a label. Other words keep their capital when first and lose it otherwise.
std::string Word(std::string_view word, bool first) {
    for (const auto& [from, to] : kWords)
        if (word == from) return std::string(to);
    std::string out(word);
    if (!first && !out.empty())
        out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

// "FreqIndex" -> "frequency", "MixMainMusic" -> "Mix main music".
std::string Readable(std::string_view name, bool capitalFirst) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        // A word runs up to the next capital or digit, so consecutive capitals become separate
        // words.
        std::size_t end = i + 1;
        while (end < name.size() && !std::isupper(static_cast<unsigned char>(name[end])) &&
               !std::isdigit(static_cast<unsigned char>(name[end])))
            ++end;
        // The loop above stops at every digit, so a number needs this second one to stay whole:
        // "Reserved685" gives "Reserved 685", not "Reserved 6 8 5".
        if (std::isdigit(static_cast<unsigned char>(name[i])))
            while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        const std::string_view word = name.substr(i, end - i);
        i = end;
        bool dropped = false;
        for (std::string_view d : kDroppedWords) dropped = dropped || word == d;
        // Skipped before the blank is added, so a dropped word leaves no double or trailing space.
        if (dropped) continue;
        if (!out.empty()) out += ' ';
        out += Word(word, capitalFirst && out.empty());
    }
    return out;
}

// Members named after their record ("BandType", "FilterKind") drop the record's word.
std::string_view MemberName(std::string_view name) {
    // The length test keeps a name that is nothing but the prefix, which would otherwise become
    // empty.
    for (std::string_view prefix : {"Band", "Filter"})
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
            return name.substr(prefix.size());
    return name;
}

bool SameRecord(const Field& a, const Field& b) {
    return a.entry == b.entry && a.recordOffset == b.recordOffset;
}

// A run of reserved bytes is one field to a reader.
bool SameRun(const Field& a, const Field& b) {
    return a.member == b.member && a.recordOffset == b.recordOffset && a.byte >= 0;
}

}  // namespace

std::string RecordLabel(const Field& field) {
    std::string label = Readable(field.entry->field.name, true);
    // Records count from 0 but are shown from 1: record 0 of an entry named "MicEq" reads "Mic EQ
    // band 1".
    if (field.entry->shape == Shape::RecordArray)
        label += " band " + std::to_string(field.record + 1);
    return label;
}

// A plain entry is its own single field, so the record label already names it. Elsewhere the
// member follows, as in "Mic EQ band 1 frequency".
std::string FieldLabel(const Field& field) {
    if (field.entry->shape == Shape::Plain) return RecordLabel(field);
    return RecordLabel(field) + ' ' + Readable(MemberName(field.member->name), false);
}

const Field* FieldContaining(std::size_t offset) {
    // Built once, on the first call, so that later lookups are a single index. Bytes that no field
    // covers stay null, and where fields share a byte the later one in the catalog wins. A field
    // reaching past the image makes at() throw instead of writing out of bounds.
    static const std::vector<const Field*> byByte = [] {
        std::vector<const Field*> table(kImageSize, nullptr);
        for (const Field& f : catalog::Fields())
            for (std::size_t b = 0; b < f.size; ++b) table.at(f.offset + b) = &f;
        return table;
    }();
    return offset < byByte.size() ? byByte[offset] : nullptr;
}

// The result keeps catalog order, which ChangeLabel uses when it takes the first entry as its
// reference.
std::vector<const Field*> ChangedFields(const ParameterImage& before, const ParameterImage& after) {
    std::vector<const Field*> changed;
    for (const Field& field : catalog::Fields())
        if (catalog::Read(before, field) != catalog::Read(after, field)) changed.push_back(&field);
    return changed;
}

std::string ChangeLabel(const ParameterImage& before, const ParameterImage& after) {
    const std::vector<const Field*> changed = ChangedFields(before, after);
    if (changed.empty()) return {};
    const Field& first = *changed.front();
    bool oneField = true, oneRecord = true, oneEntry = true;
    for (const Field* f : changed) {
        // Comparing each change with the first is enough, since all must agree with it for a flag
        // to survive.
        oneField = oneField && (f == &first || SameRun(*f, first));
        oneRecord = oneRecord && SameRecord(*f, first);
        oneEntry = oneEntry && f->entry == first.entry;
    }
    // Tested from narrowest to widest. Gain and frequency of one band give the band's label,
    // changes in two bands of one equalizer give the equalizer's name, and changes across entries
    // give a count such as "3 settings".
    if (oneField) return FieldLabel(first);
    if (oneRecord) return RecordLabel(first);
    if (oneEntry) return Readable(first.entry->field.name, true);
    return std::to_string(changed.size()) + " settings";
}

std::string RecordToolTip(const ParameterImage& image, const Field& field) {
    std::string tip = RecordLabel(field);
    const bool plain = field.entry->shape == Shape::Plain;
    for (const Field& f : catalog::Fields()) {
        // A plain field is matched by address and stands alone; for a record, every field of the
        // same record is listed.
        if (!(plain ? &f == &field : SameRecord(f, field))) continue;
        const auto text = catalog::Text(image, f);
        if (!text) continue;
        tip += " · ";
        if (!plain) tip += Readable(MemberName(f.member->name), true) + ' ';
        tip += *text;
        const std::string_view unit = catalog::UnitSymbol(f.member->unit);
        // The unit is added when the text holds a digit and does not contain the unit already.
        // This keeps "out of range" free of a unit and stops "5 ms" from becoming "5 ms ms".
        if (!unit.empty() && text->find_first_of("0123456789") != std::string::npos &&
            text->find(unit) == std::string::npos)
            tip += ' ' + std::string(unit);
    }
    return tip;
}

}  // namespace kdsp
