/*
 * Checks how typed text becomes a stored value and how such values are put into parameter memory.
 * An entry function takes the text, the current value and the decimal separator or limits, and
 * returns an optional value with the text to show next; a refusal carries no value and shows the
 * current one again. The store functions are checked on raw bytes and on a ParameterImage, where
 * they keep neighbouring bits and bytes. The last cases cover a wrapped and clamped difference and
 * the bit mask of switched-on bands.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "core/value_scales.h"

namespace kdsp {
namespace {

// An empty optional: the entry yields no value to store.
const std::optional<int> kRefused;

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds PrintTo through argument-dependent
// lookup, which searches the namespace of EntryResult but not an unnamed one nested in it.
void PrintTo(const EntryResult& r, std::ostream* os) {
    *os << (r.value ? std::to_string(*r.value) : std::string("refused")) << " '" << r.text << "'";
}

namespace {

// current is the value the field holds before typing. It matters on refusal: "12.5" typed over a
// gain of 30 has no value and shows "+3.0", the text of 30.
struct EntryCase {
    const char* typed;
    char separator;
    int current;
    std::optional<int> value;
    const char* text;
};

// Runs a table through an entry function with the signature (typed, current, separator).
// IntegerEntry and BandFreqEntry take other arguments and so have loops of their own. Note that
// EntryCase lists the separator before the current value, the reverse of the call.
void ExpectEntries(const EntryCase* cases, std::size_t count,
                   EntryResult (*entry)(std::string_view, int, char)) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(entry(c.typed, c.current, c.separator), (EntryResult{c.value, c.text}))
            << "typed '" << c.typed << "' separator '" << c.separator << "'";
    }
}

// Both limits are allowed values. An accepted text comes back as typed, with its plus sign or
// leading blank, unlike the entries below, which write the value anew. A number too large for an
// int is refused like any other bad text.
TEST(IntegerEntry, RangeAndParse) {
    struct Case {
        const char* typed;
        int min, max;
        std::optional<int> value;
        const char* text;
    };
    const Case cases[] = {
        {"-21", -20, 22, kRefused, "5"},
        {"22", -20, 22, 22, "22"},
        {"-20", -20, 22, -20, "-20"},
        {"23", -20, 22, kRefused, "5"},
        {"", 0, 50, kRefused, "5"},
        {"-", 0, 50, kRefused, "5"},
        {"12a", 0, 50, kRefused, "5"},
        {"1.5", 0, 50, kRefused, "5"},
        {"99999999999", 0, 50, kRefused, "5"},
        {"+7", 0, 50, 7, "+7"},
        {" 7", 0, 50, 7, " 7"},
        {"--7", -99, 99, kRefused, "5"},
        {"+-7", -99, 99, kRefused, "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerEntry(c.typed, 5, c.min, c.max), (EntryResult{c.value, c.text}))
            << c.typed;
    }
}

// Digits past the tenths are cut off towards zero: -0.55 becomes -5 and -0.05 becomes 0, shown as
// "+0.0". The cut comes before the range check, so 12.09 is accepted as 120 while 12.5, which is
// 125, is refused. Only the given separator counts as the decimal point.
TEST(GainEntry, TruncatesToTenthsWithinRange) {
    const EntryCase cases[] = {
        {"-0.55", '.', 30, -5, "-0.5"},      {"12.09", '.', 30, 120, "+12.0"},
        {"12.5", '.', 30, kRefused, "+3.0"}, {"-24.5", '.', 30, kRefused, "+3.0"},
        {"-24", '.', 30, -240, "-24.0"},     {"+3.27", '.', 0, 32, "+3.2"},
        {"-0.05", '.', 30, 0, "+0.0"},       {".5", '.', 0, 5, "+0.5"},
        {"1,5", ',', 30, 15, "+1,5"},        {"1,5", '.', 30, kRefused, "+3.0"},
        {"1.5", ',', 30, kRefused, "+3,0"},  {"", '.', -240, kRefused, "-24.0"},
        {"1e2", '.', 30, kRefused, "+3.0"},  {"1.2.3", '.', 30, kRefused, "+3.0"},
    };
    ExpectEntries(cases, std::size(cases), GainEntry);
}

// A frequency between two steps goes up to the higher one: 1000.5 gives 204, not 203. The lower
// limit lies between 20, which is refused, and 20.07, which gives index 1.
TEST(FilterFreqEntry, AcceptsOnlyTheScaleRange) {
    const EntryCase cases[] = {
        {"20", '.', 0, kRefused, "20.0"},      {"20.07", '.', 100, 1, "20.4"},
        {"1000", '.', 0, 203, "1K00"},         {"1000.5", '.', 0, 204, "1K02"},
        {"1000,5", ',', 0, 204, "1K02"},       {"22159", '.', 0, 359, "22K2"},
        {"22160", '.', 359, kRefused, "22K2"}, {"1kHz", '.', 203, kRefused, "1K00"},
        {"-1000", '.', 131, kRefused, " 250"}, {"1e99", '.', 131, kRefused, " 250"},
    };
    ExpectEntries(cases, std::size(cases), FilterFreqEntry);
}

// A readable frequency outside a shelf's range is moved to its limit instead of being refused:
// 8000 on a low shelf becomes 275, 100 on a high shelf becomes 203. The text returned is that of
// the limited value.
TEST(BandFreqEntry, ShelvesLimitTheIndex) {
    struct Case {
        const char* typed;
        uint8_t type;
        std::optional<int> value;
        const char* text;
    };
    const Case cases[] = {
        {"8000", kBandLowShelf, 275, "4K00"}, {"100", kBandLowShelf, 84, " 101"},
        {"100", kBandHighShelf, 203, "1K00"}, {"8000", kBandHighShelf, 311, "8K00"},
        {"8000", kBandPeak, 311, "8K00"},     {"x", kBandLowShelf, kRefused, " 250"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandFreqEntry(c.typed, 131, c.type, '.'), (EntryResult{c.value, c.text}))
            << c.typed << " type " << int(c.type);
    }
}

TEST(BandwidthEntry, FallsToTheStepBelow) {
    const EntryCase cases[] = {
        {"3", '.', 9, 59, "3.00"},          {"3.01", '.', 9, kRefused, "0.50"},
        {"0.07", '.', 9, 0, "0.05"},        {"1.23", '.', 9, 23, "1.20"},
        {"0.05", '.', 9, 0, "0.05"},        {"0.04", '.', 9, kRefused, "0.50"},
        {"1.15", '.', 9, 22, "1.15"},       {"1,15", ',', 9, 22, "1,15"},
        {"1.15", ',', 9, kRefused, "0,50"}, {"", '.', 59, kRefused, "3.00"},
    };
    ExpectEntries(cases, std::size(cases), BandwidthEntry);
}

// Bit 7 comes from the field and the other seven from the value, whose own higher bits are
// dropped: 0xC8 stored over 0x05 leaves 0x48.
TEST(StoreRules, Low7BitsKeepsTheSwitchBit) {
    const std::tuple<uint8_t, int, uint8_t> cases[] = {
        {0x80 + 12, 30, 0x80 + 30},
        {0x05, 0xC8, 0x48},
        {0xFF, 0, 0x80},
    };
    for (const auto& [before, value, after] : cases) {
        uint8_t field = before;
        StoreLow7Bits(&field, value);
        EXPECT_EQ(field, after) << int(before) << " <- " << value;
    }
}

TEST(StoreRules, WordAndByteAndUnboundFields) {
    // The third byte is a guard: a word store must touch two bytes only.
    std::array<uint8_t, 3> field{0, 0, 0x77};
    StoreWord(field.data(), -5);
    // -5 is 0xFFFB in 16 bits, stored with the low byte first.
    EXPECT_EQ(field, (std::array<uint8_t, 3>{0xFB, 0xFF, 0x77}));
    StoreByte(field.data(), 300);
    // A byte store keeps the low eight bits: 300 - 256 = 44.
    EXPECT_EQ(field[0], 44);
    // A null pointer stands for an unbound field, and storing to it must simply do nothing.
    StoreWord(nullptr, 1);
    StoreLow7Bits(nullptr, 1);
    StoreByte(nullptr, 1);

    ParameterImage image = DefaultImage();
    StoreWord(image, offset::EchoDelay, 300);
    StoreLow7Bits(image, offset::MixSubMic, 40);
    StoreByte(image, offset::MusicInput, 4);
    EXPECT_EQ(ReadU16(image, offset::EchoDelay), 300);
    EXPECT_EQ(ReadU8(image, offset::MixSubMic), 40);
    EXPECT_EQ(ReadU8(image, offset::MusicInput), 4);
}

// The difference is wrapped to 16 signed bits before it is clamped: 0 - 40000 becomes -40000 +
// 65536 = 25536, not the lower limit.
TEST(ClampDifference, SixteenBitSignedDifference) {
    const std::tuple<int, int, int, int, int> cases[] = {
        {196, 50, 0, 300, 146},           {10, 50, 0, 300, 0}, {300, -99, 0, 300, 300},
        {0, 40000, -32768, 32767, 25536}, {5, 5, 0, 100, 0},
    };
    for (const auto& [a, b, lo, hi, r] : cases) {
        EXPECT_EQ(ClampDifference(a, b, lo, hi), r) << a << " - " << b;
    }
}

// Band i sets bit i, and only when its switch is exactly 1; the band holding 2 stays out.
// Switching off the third music band therefore clears bit 2. firstBand counts across all
// equalizers, which is why it is added before BandOffset.
TEST(BandMask, OnlyBandOnOneCounts) {
    const EqBand bands[] = {
        {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, 1, 0}};
    EXPECT_EQ(BandMask(bands), 0b1001u);
    ParameterImage image = DefaultImage();
    EXPECT_EQ(BandMask(image, EqualizerOf(Page::MicEq)), 0x7FFFu);
    WriteU8(image, BandOffset(kEqualizers[1].firstBand + 2) + eq_band::BandOn, 0);
    EXPECT_EQ(BandMask(image, EqualizerOf(Page::MusicEq)), 0b1111011u);
}

}  // namespace
}  // namespace kdsp
