/*
 * Checks how records are framed into output reports and parsed back out of input reports. On the
 * wire a record is a colon, two hex digits of code, four of payload length, the payload, two
 * checksum digits and CR LF. An output report puts a zero byte and a length byte before that text,
 * while an input report starts with its length byte. The parser hands each record it finds to a
 * callback, damaged ones included, marked as not valid.
 */
#include "protocol/record_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kdsp {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list) {
    return list;
}

// An input report as the HID layer delivers it: length byte, then the text.
std::vector<uint8_t> InputReport(const std::string& text, std::size_t size = 64) {
    // The report grows when the text does not fit the asked size. The length goes into one byte,
    // so a text must stay below 256 characters.
    std::vector<uint8_t> report(std::max(size, text.size() + 1), 0);
    report[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), report.begin() + 1);
    return report;
}

struct ParsedCopy {
    bool valid;
    uint8_t code;
    std::vector<uint8_t> payload;
    std::string text;
};

// Copies payload and text inside the callback, so the tests can compare records after
// ParseInputReport has returned, in the order it found them.
std::vector<ParsedCopy> Parse(std::span<const uint8_t> report) {
    std::vector<ParsedCopy> out;
    ParseInputReport(report, [&](const ParsedRecord& r) {
        auto p = r.payload();
        out.push_back({r.valid, r.code, {p.begin(), p.end()}, std::string(r.text)});
    });
    return out;
}

struct FramingCase {
    uint8_t code;
    std::vector<uint8_t> payload;
    std::string text;  // ':' through the checksum digits
};

// The checksum is the two's complement of the byte sum. For code 229 with payload 0: E5 + 00 + 01
// + 00 = E6, and 100 - E6 = 1A in hex. The last case has no payload, so its length is 0000 and the
// checksum covers the code alone.
const std::vector<FramingCase> kFramingCases = {
    {229, {0}, ":E50001001A"},
    {174, {45}, ":AE00012D24"},
    {240, {1}, ":F00001010E"},
    {224, {240, 0}, ":E00002F0002E"},
    {169, {3, 0, 0, 0xCB, 0, 9, 0, 1, 0}, ":A90009030000CB000900010076"},
    {207, {}, ":CF000031"},
};

TEST(RecordCodec, FramesRecordsAndParsesThemBack) {
    for (const FramingCase& c : kFramingCases) {
        SCOPED_TRACE(c.text);
        OutputRecord record;
        ASSERT_TRUE(record.Build(c.code, c.payload));
        // The checksum makes code, length, payload and checksum sum to 0.
        unsigned sum = c.code + (c.payload.size() >> 8) + (c.payload.size() & 0xFF) +
                       RecordChecksum(c.code, c.payload);
        for (uint8_t b : c.payload) sum += b;
        EXPECT_EQ(sum % 256, 0u);
        EXPECT_EQ(record.length(), RecordLength(c.payload.size()));
        EXPECT_EQ(record.bytes()[1], record.length());
        EXPECT_EQ(record.text(), c.text);

        // Without its leading zero byte an output report has the shape of an input report. Its
        // length byte still counts the two header bytes, so the parser is also given two zero
        // bytes after CR LF and must not take them for another record.
        std::vector<uint8_t> input(record.bytes().begin() + 1, record.bytes().begin() + 64);
        const auto parsed = Parse(input);
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_TRUE(parsed[0].valid);
        EXPECT_EQ(parsed[0].code, c.code);
        EXPECT_EQ(parsed[0].payload, c.payload);
        EXPECT_EQ(parsed[0].text, std::string(record.text()));
    }
}

TEST(RecordCodec, GreetingReportIsByteExact) {
    OutputRecord record;
    ASSERT_TRUE(record.Build(229, Bytes({0})));
    // The length byte 0x0F is 15: two header bytes, eleven characters of text, then CR and LF.
    const std::vector<uint8_t> expected = {0x00, 0x0F, 0x3A, 0x45, 0x35, 0x30, 0x30, 0x30,
                                           0x31, 0x30, 0x30, 0x31, 0x41, 0x0D, 0x0A};
    auto report = record.report(65);
    ASSERT_EQ(report.size(), 65u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), report.begin()));
    EXPECT_TRUE(std::all_of(report.begin() + 15, report.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(record.text(), ":E50001001A");
}

TEST(RecordCodec, LengthsOfBandAndBlockRecords) {
    OutputRecord record;
    // A record takes 13 bytes plus two hex digits for each payload byte: 9 give 31, and 26 give
    // 65, which fills a 65-byte report exactly.
    ASSERT_TRUE(record.Build(169, std::vector<uint8_t>(9, 0)));
    EXPECT_EQ(record.length(), 31u);
    ASSERT_TRUE(record.Build(225, std::vector<uint8_t>(26, 0xFF)));
    EXPECT_EQ(record.length(), 65u);
    // Rebuilding a shorter record leaves no bytes of the longer one behind.
    ASSERT_TRUE(record.Build(229, Bytes({0})));
    auto all = record.bytes();
    EXPECT_TRUE(std::all_of(all.begin() + 15, all.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(record.Build(225, std::vector<uint8_t>(kMaxPayload + 1, 0)));
}

TEST(RecordCodec, HexDigits) {
    struct Case {
        uint8_t value;
        char high, low;
    };
    for (const Case& c : {Case{0x00, '0', '0'}, Case{0x09, '0', '9'}, Case{0x0A, '0', 'A'},
                          Case{0xF1, 'F', '1'}, Case{0xFF, 'F', 'F'}, Case{0x85, '8', '5'}}) {
        const HexPair pair = EncodeHexByte(c.value);
        EXPECT_EQ(pair.high, c.high);
        EXPECT_EQ(pair.low, c.low);
        EXPECT_EQ(DecodeHexByte(c.high, c.low), c.value);
    }
    // These sit just outside the accepted ranges: ':' follows '9', '@' comes before 'A' and 'G'
    // follows 'F'. Lowercase digits are refused as well.
    for (auto [h, l] : {std::pair{'a', '0'},
                        {'0', 'f'},
                        {'G', '0'},
                        {':', '0'},
                        {'0', '@'},
                        {'\0', '0'},
                        {' ', '1'}}) {
        EXPECT_FALSE(DecodeHexByte(h, l).has_value()) << h << l;
    }
}

TEST(RecordCodec, ParsesEveryRecordInOrderAndDropsTheCutOffOne) {
    const auto report = InputReport(":F00001010E\r\n:E600011009\r\n:CE0003851", 64);
    const auto parsed = Parse(report);
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_TRUE(parsed[0].valid);
    EXPECT_EQ(parsed[0].code, 240);
    EXPECT_TRUE(parsed[1].valid);
    EXPECT_EQ(parsed[1].code, 230);
    EXPECT_EQ(parsed[1].payload, Bytes({0x10}));
    // The last record declares three payload bytes, but only three characters follow its length.
    // It is still reported with its text, marked not valid.
    EXPECT_FALSE(parsed[2].valid);
    EXPECT_EQ(parsed[2].text, ":CE0003851");
}

TEST(RecordCodec, DamagedRecordsAreDroppedAndTheNextOneStillCounts) {
    struct Case {
        const char* name;
        std::string first;  // damaged
    };
    const std::vector<Case> cases = {
        {"lowercase hex", ":e50001001a"},
        {"bad checksum", ":E50001001B"},
        {"declared length longer than the text", ":E5FFFF00"},
        {"non-hex in payload", ":E50001G01A"},
        {"colon inside the record", ":E500:01001A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Parse(InputReport(c.first + "\r\n:F00001010E\r\n", 80));
        // At least two and not exactly two, because a colon inside a damaged record can start a
        // further piece. The count below allows one valid record in total.
        ASSERT_GE(parsed.size(), 2u);
        EXPECT_FALSE(parsed[0].valid);
        EXPECT_EQ(parsed.back().code, 240);
        EXPECT_TRUE(parsed.back().valid);
        EXPECT_EQ(std::count_if(parsed.begin(), parsed.end(), [](auto& p) { return p.valid; }), 1);
    }
}

TEST(RecordCodec, NeverReadsPastTheReport) {
    // The length byte claims more text than the report holds: only the report is read, and a
    // record that would continue past it is dropped.
    const std::string text = ":F00001010E:E6000110";
    // The vector is exactly one byte longer than the text, with no padding, so the claimed 200
    // characters lie far outside it. The second record lacks its checksum digits.
    std::vector<uint8_t> report(text.size() + 1);
    report[0] = 200;
    std::copy(text.begin(), text.end(), report.begin() + 1);
    const auto parsed = Parse(report);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_TRUE(parsed[0].valid);
    EXPECT_FALSE(parsed[1].valid);

    // Text beyond the length byte is not looked at.
    auto cut = InputReport(":F00001010E", 64);
    // Five characters leave ":F000", although the whole valid record is still in the buffer behind
    // them.
    cut[0] = 5;
    EXPECT_FALSE(Parse(cut)[0].valid);

    // With no report, no text or no colon in the text there is nothing to report, not even a
    // damaged record.
    EXPECT_TRUE(Parse({}).empty());
    EXPECT_TRUE(Parse(Bytes({0})).empty());
    EXPECT_TRUE(Parse(Bytes({3, 'a', 'b', 'c'})).empty());
}

}  // namespace
}  // namespace kdsp
