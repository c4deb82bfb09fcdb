// The catalog against the image layout: every byte belongs to exactly one value, the
// top-level names and extents are those of the field map, and every range fits its encoding.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "cli/field_catalog.h"

namespace kdsp::cli {
namespace {

TEST(FieldCatalog, ValuesTileTheImageWithoutGapsOrOverlaps) {
    // The braces start every count at zero. After the loop a 0 marks a gap and a 2 or more an
    // overlap.
    std::array<int, kImageSize> owners{};
    for (const Field& field : Fields()) {
        // This must stop the test, not just record a failure, since the next line would write past
        // the end of the array.
        ASSERT_LE(field.offset + field.size, kImageSize) << field.name;
        for (std::size_t i = 0; i < field.size; ++i) ++owners[field.offset + i];
    }
    for (std::size_t at = 0; at < kImageSize; ++at) EXPECT_EQ(owners[at], 1) << "byte " << at;
}

TEST(FieldCatalog, EntriesFollowTheFieldMap) {
    const auto map = FieldMap();
    const auto catalog = Catalog();
    // Also an assertion that stops the test, because the loop uses one index for both lists.
    ASSERT_EQ(catalog.size(), map.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        const CatalogEntry& entry = catalog[i];
        std::size_t size = 0;
        for (const Field& field : Fields()) {
            // Fields are matched to their entry by address, so this needs Catalog() to refer to
            // the same entries the fields point to. Copied entries would match nothing and leave
            // size at 0.
            if (field.entry == &entry) size += field.size;
        }
        EXPECT_EQ(entry.field.name, map[i].name);
        EXPECT_EQ(entry.field.offset, map[i].offset) << map[i].name;
        EXPECT_EQ(size, map[i].size) << map[i].name;
    }
}

TEST(FieldCatalog, EveryNameIsFoundAndUnique) {
    std::set<std::string> names;
    for (const Field& field : Fields()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        // FindField must return the very element of the table, not an equal one, so the loop has
        // to go by reference.
        EXPECT_EQ(FindField(field.name), &field);
    }
    for (const char* name : {"MicEq[2].Gain", "SubLpf.Slope", "Reserved661[1]",
                             "MicComp.CompReserved6[0]", "MicEqB[14].EqReserved7", "Checksum"}) {
        EXPECT_NE(FindField(name), nullptr) << name;
    }
    // Refused are an array without an index, an index past the end, a wrong letter case and the
    // empty name.
    for (const char* name : {"MicEq", "MicEq[15].Gain", "MicEq.Gain", "Reserved661", "micHpf.Slope",
                             "SubLpf.slope", ""}) {
        EXPECT_EQ(FindField(name), nullptr) << name;
    }
}

TEST(FieldCatalog, RangesFitTheirEncoding) {
    for (const Field& field : Fields()) {
        // lo stays 0 except for I16. 64 bits hold both the negative I16 limit and the full U32
        // range.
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
                // The limit comes from the member's mask, so a Masked field needs its member
                // pointer set.
                hi = field.member->mask;
                break;
            default:
                hi = UINT8_MAX;
                break;
        }
        EXPECT_LE(lo, field.min) << field.name;
        // Strictly less: a range that holds a single value is refused too.
        EXPECT_LT(field.min, field.max) << field.name;
        EXPECT_LE(field.max, hi) << field.name;
    }
}

}  // namespace
}  // namespace kdsp::cli
