// The one reader of whole numbers in the project: command-line values, INI values and the
// numbers typed into value fields all go through it, so they agree on what a number is.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kdsp {

// The written forms a reader accepts beside the plain one: at most one sign ('+' or '-')
// followed by decimal digits. A hexadecimal prefix always comes after the sign ("-0x1F"), and
// digits follow the prefix directly: "0x-5", "--5" and "+-5" are no numbers in any form.
struct IntegerForms {
    bool hex0x = false;         // 0x1F, 0X1F
    bool hexDollar = false;     // $1F, the way Windows INI readers write hexadecimal
    bool blanksAround = false;  // spaces and tabs before and after, as typed into a field
};

inline constexpr IntegerForms kCommandLineIntegers{.hex0x = true};
inline constexpr IntegerForms kIniIntegers{.hex0x = true, .hexDollar = true};
inline constexpr IntegerForms kTypedIntegers{.blanksAround = true};

// The number the whole text spells, or nothing when it is no number in the given forms or
// does not fit.
std::optional<int64_t> ParseInteger64(std::string_view text, IntegerForms forms);
std::optional<int> ParseInteger(std::string_view text, IntegerForms forms);

}  // namespace kdsp
