// The catalog against the image layout: every byte belongs to exactly one value, the
// top-level names and extents are those of the field map, and every range fits its encoding.
#include "core/parameter_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kdsp::catalog {
namespace {

// Counts how many values claim each byte: a gap leaves 0 and an overlap gives 2 or more, so a
// count of 1 everywhere proves the tiling.
TEST(Catalog, ValuesTileTheImageWithoutGapsOrOverlaps) {
    std::array<int, kImageSize> owners{};
    for (const Field& field : Fields()) {
        // This has to stop the test, because the next loop would otherwise count past the end of
        // owners.
        ASSERT_LE(field.offset + field.size, kImageSize) << field.name;
        for (std::size_t i = 0; i < field.size; ++i) ++owners[field.offset + i];
    }
    for (std::size_t at = 0; at < kImageSize; ++at) EXPECT_EQ(owners[at], 1) << "byte " << at;
}

// An entry may be split into many values, such as the members of each band, so its extent is the
// sum of the sizes of the values pointing back to it. That sum must equal the size in the field
// map at the same position.
TEST(Catalog, EntriesFollowTheFieldMap) {
    const auto map = FieldMap();
    const auto catalog = Entries();
    ASSERT_EQ(catalog.size(), map.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        const Entry& entry = catalog[i];
        std::size_t size = 0;
        for (const Field& field : Fields()) {
            // Ownership is compared by address, so Entries() has to hand out the same objects that
            // the values point to, not copies of them.
            if (field.entry == &entry) size += field.size;
        }
        EXPECT_EQ(entry.field.name, map[i].name);
        EXPECT_EQ(entry.field.offset, map[i].offset) << map[i].name;
        EXPECT_EQ(size, map[i].size) << map[i].name;
    }
}

TEST(Catalog, EveryNameIsFoundAndUnique) {
    std::set<std::string> names;
    for (const Field& field : Fields()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        // The lookup must return the very object in the list. A second value of the same name
        // would fail here as well as at the insert above.
        EXPECT_EQ(Find(field.name), &field);
    }
    for (const char* name : {"MicEq[2].Gain", "SubLpf.Slope", "Reserved661[1]",
                             "MicComp.CompReserved6[0]", "MicEqB[14].EqReserved7", "Checksum"}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
    // A run cannot be named without its index or with an index past its end: MicEq has bands 0 to
    // 14, so 15 is refused. Find also minds upper and lower case.
    for (const char* name : {"MicEq", "MicEq[15].Gain", "MicEq.Gain", "Reserved661", "micHpf.Slope",
                             "SubLpf.slope", ""}) {
        EXPECT_EQ(Find(name), nullptr) << name;
    }
}

TEST(Catalog, RangesFitTheirEncoding) {
    for (const Field& field : Fields()) {
        // Unsigned encodings keep lo at 0, so a negative minimum in one of them fails the first
        // check below.
        int64_t lo = 0, hi = 0;
        switch (field.encoding) {
            case Encoding::I16:
                lo = INT16_MIN, hi = INT16_MAX;
                break;
            case Encoding::U16:
                hi = UINT16_MAX;
                break;
            case Encoding::U32:
                hi = UINT32_MAX;
                break;
            case Encoding::Low7:
                hi = 0x7F;
                break;
            case Encoding::Masked:
                // The mask itself is the largest value its bits can hold, and it comes from the
                // member, so a masked value must have one.
                hi = field.member->mask;
                break;
            default:
                hi = UINT8_MAX;
                break;
        }
        EXPECT_LE(lo, field.min) << field.name;
        // The strict comparison also refuses a range with a single value, which would leave a
        // control nothing to set.
        EXPECT_LT(field.min, field.max) << field.name;
        EXPECT_LE(field.max, hi) << field.name;
    }
}

// An edit writes the field's own bytes, and within them only its edited bits.
TEST(Catalog, EditsStayWithinTheFieldAndItsMask) {
    ParameterImage filled;
    // 0xA5 mixes set and clear bits, so a write that wrongly sets or clears a neighbouring bit can
    // be seen.
    filled.bytes.fill(0xA5);
    for (const Field& field : Fields()) {
        for (const int64_t value : {field.min, field.max}) {
            ParameterImage image = filled;
            Write(image, field, value);
            for (std::size_t at = 0; at < kImageSize; ++at) {
                // For bytes before the field this unsigned subtraction wraps to a huge number. The
                // test of at against the offset comes first below, so the wrapped result is never
                // used for a shift.
                const std::size_t inField = at - field.offset;
                const uint8_t mask =
                    at >= field.offset && inField < field.size ? field.mask() >> (8 * inField) : 0;
                // Compares the bits outside the mask. With a byte mask of 0x7F that leaves 0x80,
                // the top bit an edit must keep. The final 0xFF removes the high bits that ~ sets
                // after promotion to int.
                EXPECT_EQ(image.bytes[at] & ~mask & 0xFF, filled.bytes[at] & ~mask & 0xFF)
                    << field.name << " byte " << at;
            }
            // Both sides are masked so that a value narrower than 64 bits can be compared by its
            // stored bits.
            EXPECT_EQ(Read(image, field) & field.mask(), value & field.mask()) << field.name;
        }
    }
}

// Adding half the span to the minimum also works for ranges that start below zero: -240 to 120
// gives -240 + 180 = -60. An odd span rounds down, so 0 to 5 gives 2.
std::vector<int64_t> EndsAndMiddle(const Field& field) {
    return {field.min, field.min + (field.max - field.min) / 2, field.max};
}

// The copy has no bounds check, so the write must lie wholly inside the image.
void Apply(ParameterImage& image, const ImageWrite& write) {
    std::copy(write.bytes.begin(), write.bytes.end(), image.bytes.begin() + write.offset);
}

// Each image byte goes out under at most one command and index, and the bytes of one field
// all go out together.
TEST(Catalog, EveryFieldIsCarriedByOneCommandAtMost) {
    for (std::size_t at = 0; at < kImageSize; ++at) {
        int carriers = 0;
        for (const ParameterCommand& command : ParameterCommands()) {
            if (CarriedIndex(command, at)) ++carriers;
        }
        EXPECT_LE(carriers, 1) << "byte " << at;
    }
    for (const Field& field : Fields()) {
        const auto carrier = CarrierOf(field);
        // The carrier test in the condition skips fields without a command. Starting at 1 is
        // enough, since the remaining bytes are compared with the index found for the field as a
        // whole.
        for (std::size_t i = 1; i < field.size && carrier; ++i) {
            EXPECT_EQ(CarriedIndex(*carrier->command, field.offset + i), carrier->index)
                << field.name;
        }
    }
}

// The fields that only slot transfers carry: the tag, the reserved bytes, the second Mic bank,
// the echo copies and the checksum.
TEST(Catalog, ImageOnlyFieldsHaveNoCommand) {
    std::set<std::string> imageOnly;
    for (const Entry& entry : Entries()) {
        // One carried value is enough to keep an entry off the list. An entry counts as image only
        // when none of its values has a carrier.
        const bool carried = std::any_of(Fields().begin(), Fields().end(), [&](const Field& f) {
            return f.entry == &entry && CarrierOf(f);
        });
        if (!carried) imageOnly.insert(std::string(entry.field.name));
    }
    const std::set<std::string> expected{
        "ImageTag",    "Reserved3",   "StatusFlags",   "Reserved9",   "MicEqB",
        "Reserved661", "Reserved666", "EchoLevelB",    "Reserved673", "EchoRepeatB",
        "EchoDelayB",  "Reserved678", "EchoPreDelayB", "Reserved685", "Reserved686",
        "Reserved688", "Reserved689", "Reserved693",   "Checksum"};
    EXPECT_EQ(imageOnly, expected);
}

// Encoding a field's command from one image and decoding it into another carries the value
// across, for the ends of the range and a middle value, and touches only that command's bytes.
TEST(Catalog, CommandsRoundTripEveryCarriedField) {
    int carried = 0;
    for (const Field& field : Fields()) {
        const auto carrier = CarrierOf(field);
        if (!carrier) continue;
        ++carried;
        for (const int64_t value : EndsAndMiddle(field)) {
            ParameterImage source = DefaultImage();
            Write(source, field, value);
            const CommandPayload payload =
                EncodeFromImage(*carrier->command, source, carrier->index);
            const auto write = DecodeImageWrite(*carrier->command, payload.span());
            // Stops the test on a refused payload, because write is dereferenced from here on.
            ASSERT_TRUE(write) << field.name;
            EXPECT_EQ(write->offset, CarriedOffset(*carrier->command, carrier->index));
            EXPECT_EQ(write->bytes.size(), carrier->command->size) << field.name;
            // The target is a fresh image and not a copy of source, so a value cannot match merely
            // because both images began with the same defaults.
            ParameterImage target;
            Apply(target, *write);
            EXPECT_EQ(Read(target, field), Read(source, field)) << field.name << " " << value;
        }
    }
    // The sum is 14 + 16 + 288 + 55 + 35 + 6 = 414. It guards the loop above, which silently skips
    // a field that has lost its command.
    EXPECT_EQ(carried, 14 + 16 + 48 * 6 + 11 * 5 + 5 * 7 + 6);
}

TEST(Catalog, PayloadsKeepTheDeviceLayout) {
    ParameterImage image = DefaultImage();
    SetDelay(image, DelayOutput::SurroundR, 25000);
    // The top bit is set on purpose: the mix pair must carry the whole byte, 0x8C, and not just
    // the level of 12.
    WriteU8(image, offset::MixMainEcho, 0x80 + 12);
    WriteU8(image, offset::MixMainRev, 7);
    struct Case {
        uint8_t code;
        std::size_t index;
        std::vector<uint8_t> payload;
    };
    // Delay index 5 goes out as channel code 4 and side 1, followed by 25000, which is 0x61A8, as
    // four bytes with the low one first. The echo delay has a single place in the image, so its
    // payload starts directly with the value. The mix pair and the filter begin with their index.
    const Case cases[] = {
        {code::kDelay, 5, {4, 1, 0xA8, 0x61, 0x00, 0x00}},
        {code::kMixPair, 4, {4, 0x80 + 12, 7}},
        {code::kEchoDelay, 0, {196, 0}},
        {code::kFilter, 9, {9, 131, 0, 2, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        const CommandPayload payload =
            EncodeFromImage(*FindParameterCommand(c.code), image, c.index);
        EXPECT_EQ(std::vector<uint8_t>(payload.span().begin(), payload.span().end()), c.payload)
            << int(c.code);
    }
    // The index is that of the record within its command's run, not of the field: MixMainRev
    // shares index 4 with MixMainEcho, and the first music band follows the 15 microphone bands.
    EXPECT_EQ(CarrierOf(*Find("MixMainRev"))->index, 4u);
    EXPECT_EQ(CarrierOf(*Find("DelaySub"))->index, 3u);
    EXPECT_EQ(CarrierOf(*Find("MusicEq[0].Gain"))->index, 15u);
}

TEST(Catalog, MalformedPayloadsSetNothing) {
    struct Case {
        uint8_t code;
        std::vector<uint8_t> payload;
    };
    // Each payload is wrong in one way. A full band payload is an index byte plus eight record
    // bytes, so the nine-byte row fails by its index, 48, while the eight-byte row fails by its
    // length.
    const Case cases[] = {
        {code::kEchoLevel, {}},
        {code::kEchoDelay, {1}},
        {code::kEqBand, {48, 0, 0, 0, 0, 0, 0, 0, 0}},  // one band past the run
        {code::kEqBand, {0, 0, 0, 0, 0, 0, 0, 0}},      // record cut short
        {code::kMixPair, {8, 0, 0}},
        {code::kDelay, {4, 2, 0, 0, 0, 0}},  // channel plus side past the last delay
        {code::kMusicMaxVol, {55}},          // a value beside the image
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodeImageWrite(*FindParameterCommand(c.code), c.payload)) << int(c.code);
    }
    const ParameterCommand& lr = *FindParameterCommand(code::kEchoDelayLR);
    // A value held outside the image comes back as its raw byte: -3 is 256 - 3 = 253, or 0xFD.
    // Whoever reads it has to apply the sign.
    EXPECT_EQ(DecodeOutside(lr, EncodeOutside(lr, -3).span()), 0xFD);
    EXPECT_FALSE(DecodeOutside(lr, std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(FindParameterCommand(224), nullptr);  // a slot read is no parameter command
}

TEST(Catalog, LooksUpNamesInAnyCaseAndListsPages) {
    EXPECT_EQ(FindIgnoringCase("miceq[2].GAIN"), Find("MicEq[2].Gain"));
    EXPECT_EQ(FindIgnoringCase("sublpf.slope"), Find("SubLpf.Slope"));
    // Ignoring case relaxes nothing else, so an index past the end is still refused.
    EXPECT_EQ(FindIgnoringCase("MicEq[15].Gain"), nullptr);

    const auto sub = FieldsOn(Page::SubOutput);
    std::vector<std::string> names;
    for (const Field* field : sub) names.push_back(field->name);
    EXPECT_EQ(names.front(), "SubDecay");
    // Five sub bands of six values each give 30 names, which shows that the page lists single
    // values and not whole entries.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("SubEq["); }),
              5 * 6);
    EXPECT_TRUE(std::find(names.begin(), names.end(), "SubLpf.Slope") != names.end());
    for (const Field* field : FieldsOn(Page::None)) EXPECT_FALSE(field->hasText()) << field->name;
}

// Text, physical value and typed entry of one field of each kind.
TEST(Catalog, ValuesReadAsTextPhysicalUnitsAndTypedEntries) {
    ParameterImage image = DefaultImage();
    Write(image, *Find("MicEq[2].Gain"), -55);
    // Write stores a value beyond the field's range without clamping it. The text below must then
    // report it, and no physical value may be made up for it.
    Write(image, *Find("MicEq[0].FreqIndex"), 400);  // off the scale, as a file may hold it
    struct Case {
        std::string_view field;
        std::optional<std::string> text;
        std::optional<double> physical;
        Unit unit;
    };
    const Case cases[] = {
        {"MicEq[2].Gain", "-5.5", -5.5, Unit::Decibel},
        {"MicEq[6].FreqIndex", "1K00", 1000.0, Unit::Hz},
        {"MicEq[0].FreqIndex", "out of range", std::nullopt, Unit::Hz},
        {"MicEq[2].QIndex", "0.50", 0.5, Unit::Octave},
        {"MainComp.Threshold", "22", 22.0, Unit::Decibel},
        {"EchoDelay", "196", 196.0, Unit::Millisecond},
        {"DelayMainL", "0 ms", 0.0, Unit::Millisecond},
        {"SubLpf.Slope", "24dB", std::nullopt, Unit::None},
        {"StatusFlags", std::nullopt, std::nullopt, Unit::None},
    };
    for (const Case& c : cases) {
        const Field& field = *Find(c.field);
        EXPECT_EQ(Text(image, field), c.text) << c.field;
        const auto q = Physical(image, field);
        // Whether a value exists is compared first, so a missing or unexpected one fails even
        // though the block below is skipped. The unit column therefore matters just in rows with a
        // physical value.
        EXPECT_EQ(q.has_value(), c.physical.has_value()) << c.field;
        if (q && c.physical) {
            EXPECT_NEAR(q->value, *c.physical, 0.5) << c.field;
            EXPECT_EQ(q->unit, c.unit) << c.field;
        }
    }

    struct TypedCase {
        std::string_view field;
        std::string_view typed;
        std::optional<int> value;
    };
    // Typed text is in display units, the result in stored ones: 3.25 dB becomes 32 tenths and 25
    // ms becomes 25000. A gain or delay beyond its range is refused, while a frequency too high
    // for its band is brought down to the highest index allowed.
    const TypedCase entries[] = {
        {"MicEq[2].Gain", "3.25", 32},
        {"MicEq[2].Gain", "13", std::nullopt},
        {"MicEq[0].FreqIndex", "5000", 275},  // band 1 is a low shelf: 4 kHz at most
        {"MicHpf.FreqIndex", "1000", 203},
        {"MicEq[2].QIndex", "1", 19},
        {"DelaySub", "25", 25000},
        {"DelaySub", "101", std::nullopt},
        {"MixMainMic", "50", 50},
        {"SubLpf.Slope", "1", std::nullopt},
    };
    for (const TypedCase& e : entries) {
        // The image is passed along because the allowed range can depend on other bytes, as with
        // the shelf type of the first band.
        EXPECT_EQ(TypedEntry(image, *Find(e.field), e.typed, '.').value, e.value)
            << e.field << " " << e.typed;
    }
}

}  // namespace
}  // namespace kdsp::catalog

namespace kdsp::catalog {
namespace {

// The ranges the pages give their controls, in the controls' units.
TEST(Catalog, ControlRangesAreInTheControlsUnits) {
    struct Case {
        std::size_t at;
        int min, max;
    };
    // Units differ by field: a gain of -240 to 120 is in tenths of a decibel, -24.0 to 12.0, while
    // delays are in whole milliseconds although the image stores thousandths.
    const Case cases[] = {
        {offset::MixSurroundRev, 0, 50},
        {offset::MaxVolumeMic, 0, 60},
        {offset::MaxVolumeEffect, 0, 80},
        {offset::DelaySurroundR, 0, 100},  // milliseconds; the field holds thousandths
        {offset::FbExLevel, 0, 5},
        {offset::EchoDelay, 0, 300},
        {offset::ReverbPreDelay, 0, 100},
        {CompressorOffset(3) + compressor_rec::Threshold, -20, 22},
        {CompressorOffset(0) + compressor_rec::RatioIndex, 0, 11},
        {FilterOffset(9) + filter_rec::FreqIndex, 0, 359},
        {BandOffset(2) + eq_band::Gain, -240, 120},
    };
    for (const Case& c : cases) {
        const ControlRange range = ControlRangeAt(c.at);
        EXPECT_EQ(range.min, c.min) << c.at;
        EXPECT_EQ(range.max, c.max) << c.at;
    }
    // Only a value's first byte names it.
    EXPECT_THROW(ControlRangeAt(offset::DelayMainL + 1), std::out_of_range);
    // Valid offsets end at kImageSize - 1, so this is the first one past the image.
    EXPECT_THROW(ControlRangeAt(kImageSize), std::out_of_range);
}

}  // namespace
}  // namespace kdsp::catalog
