/*
 * Builds the text of one field's value, and of its change between two images, falling back to
 * hexadecimal when the catalog has no text for it.
 */
#include "core/value_lines.h"

namespace kdsp {

std::string HexValue(const ParameterImage& image, const catalog::Field& field) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto value = static_cast<uint64_t>(catalog::Read(image, field));
    std::string text = "0x";
    // Highest digit first, and just two per byte: -55 sign-extended to 64 bits still prints as
    // 0xFFC9 for a two-byte field.
    for (std::size_t d = field.size * 2; d-- > 0;) text += kDigits[(value >> (4 * d)) & 0xF];
    return text;
}

std::string ValueWithText(const ParameterImage& image, const catalog::Field& field) {
    const auto text = catalog::Text(image, field);
    if (!text) return HexValue(image, field);
    return std::to_string(catalog::Read(image, field)) + " (" + *text + ")";
}

std::string DiffLine(const ParameterImage& a, const ParameterImage& b,
                     const catalog::Field& field) {
    return field.name + ": " + ValueWithText(a, field) + " -> " + ValueWithText(b, field);
}

}  // namespace kdsp
