/*
 * Turns one NAME=VALUE word into an Assignment and writes such an Assignment into a parameter
 * image. ParseAssignment finds the field, then tries the value as a mix level's on or off, as a
 * whole number within the field's range, and otherwise as text, which FromText has the catalog
 * read against the image. Parsing leaves the image alone: a refusal is thrown as a file error, and
 * a value that had to be adjusted carries a note. Apply does the writing and relies on the field
 * pointer being set, as it is in whatever ParseAssignment returns.
 */
#include "cli/assignment.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/field_selection.h"
#include "core/integer_text.h"

namespace kdsp::cli {
namespace {

using Status = catalog::TextReading::Status;

std::string Range(const catalog::Field& field) {
    return std::to_string(field.min) + ".." + std::to_string(field.max);
}

// Digits after an optional sign, decimal or 0x-hexadecimal: a whole number, even one too
// large to read. "24dB" is not one.
bool LooksWhole(std::string_view text) {
    // Only one sign is dropped, so "+-5" fails on its second sign.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    std::string_view digits = "0123456789";
    // The length test leaves a bare "0x" with its prefix, and the x then fails as a decimal digit.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        digits = "0123456789abcdefABCDEF";
    }
    // The empty test catches an empty value and a lone sign, in which no wrong character would be
    // found.
    return !text.empty() && text.find_first_not_of(digits) == std::string_view::npos;
}

// A stored value as the page shows it, with its unit where the text lacks one: "-5.5 dB",
// "1K02 (1019.4 Hz)".
std::string Shown(const ParameterImage& image, const catalog::Field& field, int64_t stored) {
    // The catalog renders a field out of an image, so the candidate value is put into a copy and
    // the caller's image stays as it is.
    ParameterImage edited = image;
    catalog::WriteStored(edited, field, stored);
    std::string text = catalog::Text(edited, field).value_or(std::to_string(stored));
    const auto physical = catalog::Physical(edited, field);
    if (!physical) return text;
    const std::string unit(catalog::UnitSymbol(physical->unit));
    // A frequency is added in brackets even if the text already reads like one, because the
    // scale's label may be rounded: 1K02 stands for 1019.4 Hz.
    if (physical->unit == catalog::Unit::Hz) {
        char hz[48];
        std::snprintf(hz, sizeof hz, " (%.1f Hz)", physical->value);
        return text + hz;
    }
    // The unit is added only if the text does not already end in it: "-5.5" becomes "-5.5 dB",
    // while "-5.5 dB" stays. The length is tested first because the subtraction would wrap around
    // for a text shorter than the unit.
    if (text.size() < unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit)) {
        text += " " + unit;
    }
    return text;
}

// "low shelf": the type of the band the field belongs to.
std::string BandTypeText(const ParameterImage& image, const catalog::Field& field) {
    // Cuts the last part off the name to reach the record, so a name ending in ".Gain" leads to
    // the same record's ".BandType".
    const std::string record = field.name.substr(0, field.name.rfind('.'));
    const catalog::Field* type = catalog::Find(record + ".BandType");
    // A record without a BandType field is called a shelf.
    return type == nullptr ? std::string("shelf") : catalog::Text(image, *type).value_or("");
}

Assignment FromText(Assignment assignment, std::string_view value, const ParameterImage& image,
                    const std::filesystem::path& file) {
    const catalog::Field& field = *assignment.field;
    const std::string typed = field.name + "=" + std::string(value);
    const catalog::TextReading reading = catalog::ReadText(image, field, value);
    switch (reading.status) {
        case Status::Exact:
        case Status::Nearest:
        case Status::Limited:
            // The reading yields the whole stored value, switch bits included, so Apply has to use
            // WriteStored for it and not Write.
            assignment.kind = Assignment::Kind::Stored;
            assignment.value = reading.stored;
            if (reading.status == Status::Nearest) {
                assignment.note = typed + " is no step of the scale; took the nearest, " +
                                  Shown(image, field, reading.stored);
            } else if (reading.status == Status::Limited) {
                assignment.note = typed + " is beyond what a " + BandTypeText(image, field) +
                                  " band takes; took " + Shown(image, field, reading.stored);
            }
            return assignment;
        case Status::Between:
            throw FileError(file, typed + " lies between the steps " +
                                      Shown(image, field, reading.below) + " and " +
                                      Shown(image, field, reading.above));
        case Status::OutOfRange:
            throw FileError(file, typed + " is outside the range " +
                                      Shown(image, field, reading.below) + " to " +
                                      Shown(image, field, reading.above));
        // Leaves the switch for the general message below; the other cases return or throw.
        case Status::Unreadable:
            break;
    }
    std::string message = typed + " is not a whole number (range " + Range(field) + ")";
    if (const auto now = catalog::Text(image, field)) {
        message += " nor a value as show prints it (now " + *now + ")";
    }
    throw FileError(file, message);
}

}  // namespace

Assignment ParseAssignment(std::string_view text, const ParameterImage& image,
                           const std::filesystem::path& file) {
    // Splits at the first equals sign, so any later one belongs to the value: "A=b=c" gives the
    // name A and the value "b=c".
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        throw FileError(file, "'" + std::string(text) + "' is not NAME=VALUE");
    }
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    Assignment assignment;
    assignment.field = catalog::Find(name);
    if (assignment.field == nullptr) {
        throw FileError(file, UnknownField(name));
    }
    const catalog::Field& field = *assignment.field;
    // Tested before the number and text readings, so on and off act on the switch alone. The value
    // stays 0, and Apply does not use it for these kinds.
    if (field.member->text == catalog::TextKind::MixLevel && (value == "on" || value == "off")) {
        assignment.kind = value == "on" ? Assignment::Kind::SourceOn : Assignment::Kind::SourceOff;
        return assignment;
    }
    // "24dB" and an empty value go to the text reading. A number too large to read does not: it
    // looks whole and is refused just below.
    if (!LooksWhole(value)) return FromText(assignment, value, image, file);
    const auto number = ParseInteger64(value, kCommandLineIntegers);
    if (!number) {
        throw FileError(file, field.name + "=" + std::string(value) +
                                  " is not a whole number (range " + Range(field) + ")");
    }
    if (!catalog::Valid(field, *number)) {
        throw FileError(
            file, field.name + "=" + std::string(value) + " is outside the range " + Range(field));
    }
    // The kind keeps its default, Value.
    assignment.value = *number;
    return assignment;
}

void Apply(ParameterImage& image, const Assignment& assignment) {
    const catalog::Field& field = *assignment.field;
    const uint8_t byte = ReadU8(image, field.offset);
    switch (assignment.kind) {
        case Assignment::Kind::Value:
            catalog::Write(image, field, assignment.value);
            break;
        case Assignment::Kind::Stored:
            catalog::WriteStored(image, field, assignment.value);
            break;
        case Assignment::Kind::SourceOn:
            // The bit means off, so switching on clears it and leaves the level alone: 0xC5
            // becomes 0x45, and SourceOff turns it back into 0xC5.
            WriteU8(image, field.offset, byte & static_cast<uint8_t>(~kMixSourceOffBit));
            break;
        case Assignment::Kind::SourceOff:
            WriteU8(image, field.offset, byte | kMixSourceOffBit);
            break;
    }
}

}  // namespace kdsp::cli
