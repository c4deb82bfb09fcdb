// Uppercase hexadecimal digits, as the listings print stored bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kdsp::cli {

// The low `digits` hexadecimal digits of the value, most significant first.
inline std::string HexDigits(uint64_t value, std::size_t digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t d = digits; d-- > 0;) text += kDigits[(value >> (4 * d)) & 0xF];
    return text;
}

}  // namespace kdsp::cli
