/*
 * Builds the text line for one field of a parameter image. FieldLine picks the form, which is all
 * bytes of a run, hexadecimal for a value without a page text, or decimal beside that text, and
 * Columns aligns the parts.
 */
#include "cli/value_text.h"

#include <cstdio>

#include "cli/hex_text.h"

namespace kdsp::cli {
namespace {

constexpr int kNameWidth = 28;
constexpr int kValueWidth = 8;

std::string Decimal(const ParameterImage& image, const catalog::Field& field) {
    return std::to_string(catalog::Read(image, field));
}

// Needs the field of the run's byte 0, as the offsets count up from it.
std::string RunBytes(const ParameterImage& image, const catalog::Field& first) {
    std::string text;
    for (std::size_t i = 0; i < first.member->count; ++i) {
        const uint8_t byte = ReadU8(image, first.offset + i);
        if (i > 0) text += ' ';
        text += HexDigits(byte, 2);
    }
    return text;
}

// "Reserved661[1]" gives "Reserved661"; a name without a bracket stays whole.
std::string RunName(const catalog::Field& field) {
    return field.name.substr(0, field.name.rfind('['));
}

std::string Columns(const std::string& name, const std::string& value, const std::string& text) {
    char line[256];
    // The widths are minimums: a longer name or value pushes the rest to the right. Only a line
    // beyond 255 characters is cut.
    std::snprintf(line, sizeof line, "%-*s %*s  %s", kNameWidth, name.c_str(), kValueWidth,
                  value.c_str(), text.c_str());
    std::string out(line);
    // An empty text would leave the two separating blanks at the end. For a line of blanks only,
    // npos + 1 wraps to 0 and all of it goes.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

}  // namespace

std::string ShownText(const ParameterImage& image, const catalog::Field& field) {
    return catalog::Text(image, field).value_or(HexValue(image, field));
}

std::string ByteLine(const ParameterImage& image, const catalog::Field& field) {
    return Columns(field.name, HexValue(image, field), "");
}

std::string FieldLine(const ParameterImage& image, const catalog::Field& field) {
    // Tested before the text, so a run is printed as bytes in any case.
    if (field.byte >= 0) return Columns(RunName(field), RunBytes(image, field), "");
    const auto text = catalog::Text(image, field);
    if (!text) return Columns(field.name, HexValue(image, field), "");
    return Columns(field.name, Decimal(image, field), *text);
}

}  // namespace kdsp::cli
