/*
 * Runs one table of texts through the 64-bit reader under four sets of options, then checks the
 * reader that narrows to int. Each row holds the expected result for all four sets, so a form that
 * one accepts and another refuses can be compared side by side. A refusal is an empty optional,
 * which keeps it apart from a parsed 0. The int cases use the command line form and sit at the
 * ends of the int range and one past them.
 */
#include "core/integer_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace kdsp {
namespace {

constexpr std::optional<int64_t> kNone = std::nullopt;
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// One row per text: what each reader makes of it.
struct Case {
    const char* text;
    std::optional<int64_t> plain;        // sign and decimal digits only
    std::optional<int64_t> commandLine;  // and 0x hexadecimal
    // The 0x prefix is accepted here as well, so 0x1F and $1F both give 31.
    std::optional<int64_t> ini;          // and $ hexadecimal
    std::optional<int64_t> typed;        // sign and decimal digits, blanks around
};

TEST(IntegerText, EveryReaderAcceptsExactlyItsForms) {
    // The negative range reaches one further than the positive one, so the magnitude
    // 9223372036854775808 is accepted with a minus sign and refused without it. Converting the
    // digits to int64_t before applying the sign would lose that lowest value. Leading zeros do
    // not mean octal: 007 is 7.
    const Case cases[] = {
        {"0", 0, 0, 0, 0},
        {"42", 42, 42, 42, 42},
        {"-7", -7, -7, -7, -7},
        {"+3", 3, 3, 3, 3},
        {"007", 7, 7, 7, 7},
        // One sign at most, and digits right after it.
        {"--5", kNone, kNone, kNone, kNone},
        {"+-5", kNone, kNone, kNone, kNone},
        {"-+5", kNone, kNone, kNone, kNone},
        {"++5", kNone, kNone, kNone, kNone},
        {"- 5", kNone, kNone, kNone, kNone},
        {"-", kNone, kNone, kNone, kNone},
        {"+", kNone, kNone, kNone, kNone},
        {"", kNone, kNone, kNone, kNone},
        // Nothing but the number.
        {"12a", kNone, kNone, kNone, kNone},
        {"1.5", kNone, kNone, kNone, kNone},
        {"1e3", kNone, kNone, kNone, kNone},
        {" 7", kNone, kNone, kNone, 7},
        {"7\t", kNone, kNone, kNone, 7},
        {" ", kNone, kNone, kNone, kNone},
        {"7 8", kNone, kNone, kNone, kNone},
        // Hexadecimal where the reader takes it, digits right after the prefix.
        {"0x1F", kNone, 31, 31, kNone},
        {"0X1f", kNone, 31, 31, kNone},
        {"-0x10", kNone, -16, -16, kNone},
        {"+0xB", kNone, 11, 11, kNone},
        {"$1F", kNone, kNone, 31, kNone},
        {"-$10", kNone, kNone, -16, kNone},
        {"0x-5", kNone, kNone, kNone, kNone},
        {"0x+5", kNone, kNone, kNone, kNone},
        {"$-5", kNone, kNone, kNone, kNone},
        {"0x", kNone, kNone, kNone, kNone},
        {"$", kNone, kNone, kNone, kNone},
        {"0x0x5", kNone, kNone, kNone, kNone},
        {"1F", kNone, kNone, kNone, kNone},
        // The ends of the 64-bit range, and one past them.
        {"9223372036854775807", kMax64, kMax64, kMax64, kMax64},
        {"-9223372036854775808", kMin64, kMin64, kMin64, kMin64},
        {"9223372036854775808", kNone, kNone, kNone, kNone},
        {"-9223372036854775809", kNone, kNone, kNone, kNone},
        {"--9223372036854775808", kNone, kNone, kNone, kNone},
        {"-0x8000000000000000", kNone, kMin64, kMin64, kNone},
        {"0x8000000000000000", kNone, kNone, kNone, kNone},
        {"99999999999999999999999", kNone, kNone, kNone, kNone},
    };
    for (const Case& c : cases) {
        // The quotes make blanks and the empty text visible in a failure message.
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(ParseInteger64(c.text, {}), c.plain);
        EXPECT_EQ(ParseInteger64(c.text, kCommandLineIntegers), c.commandLine);
        EXPECT_EQ(ParseInteger64(c.text, kIniIntegers), c.ini);
        EXPECT_EQ(ParseInteger64(c.text, kTypedIntegers), c.typed);
    }
}

// 0x80000000 is 2147483648, one past the largest int. It must be refused, not taken as the bit
// pattern of the lowest int, so hexadecimal follows the same limits as decimal.
TEST(IntegerText, IntReaderRefusesWhatDoesNotFitAnInt) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"2147483647", 2147483647},   {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"0x7FFFFFFF", 2147483647},   {"0x80000000", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text, kCommandLineIntegers), c.value) << c.text;
    }
}

}  // namespace
}  // namespace kdsp
