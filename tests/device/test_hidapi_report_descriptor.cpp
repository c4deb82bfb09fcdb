#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/hid_report_descriptor.h"

namespace kdsp {
namespace {

using Bytes = std::vector<uint8_t>;

// A vendor-defined device with one 64-byte input and one 64-byte output report and no
// report ids: the shape of the processor and of most microcontroller HID firmware.
const Bytes kVendor64 = {
    0x06, 0x00, 0xFF,                          // Usage Page (vendor 0xFF00)
    0x09, 0x01,                                // Usage 1
    0xA1, 0x01,                                // Collection (Application)
    0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00,  // Usage, Logical Min 0, Logical Max 255
    0x75, 0x08, 0x95, 0x40, 0x81, 0x02,        // Report Size 8, Count 64, Input
    0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00,  //
    0x75, 0x08, 0x95, 0x40, 0x91, 0x02,        // Report Size 8, Count 64, Output
    0xC0,                                      // End Collection
};

// Boot keyboard: 8-byte input, 5 LED bits plus 3 padding bits of output.
const Bytes kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0,
};

// Numbered reports: output id 1 has 8 bytes, output id 2 has 32 (in two main items), a
// 16-byte feature report id 3; the longest output report decides.
const Bytes kNumbered = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85,
    0x01, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02,        // id 1: 8 bytes out
    0x85, 0x02, 0x75, 0x08, 0x95, 0x10, 0x91, 0x02,  // id 2: 16 bytes out ...
    0x95, 0x10, 0x91, 0x02,                          // ... and 16 more
    0x85, 0x01, 0x95, 0x04, 0x81, 0x02,              // id 1: 4 bytes in
    0x85, 0x03, 0x95, 0x10, 0xB1, 0x02,              // id 3: 16 bytes feature
    0xC0,
};

// Push saves the report size and count; Pop brings them back for the next Output item. A
// long item (prefix 0xFE) in between is skipped whole.
const Bytes kPushPop = {
    0x75, 0x08, 0x95, 0x40,              // 8 × 64
    0xA4,                                // Push
    0x75, 0x01, 0x95, 0x03, 0x91, 0x02,  // 3 bits out
    0xFE, 0x02, 0x10, 0x91, 0x02,        // long item whose data looks like an Output item
    0xB4,                                // Pop: 8 × 64 again
    0x91, 0x02,                          // 64 bytes out
};

// Report Count given in four data bytes (prefix 0x97): 0x00000041 = 65 bytes.
const Bytes kFourByteCount = {0x75, 0x08, 0x97, 0x41, 0x00, 0x00, 0x00, 0x91, 0x02};

struct Case {
    std::string name;
    Bytes descriptor;
    HidReportLengths expected;
};

class ReportDescriptorLengths : public testing::TestWithParam<Case> {};

TEST_P(ReportDescriptorLengths, CountsLikeThePlatformCapabilities) {
    const Case& c = GetParam();
    const auto lengths = ParseReportDescriptor(c.descriptor);
    ASSERT_TRUE(lengths.has_value());
    EXPECT_EQ(lengths->input, c.expected.input);
    EXPECT_EQ(lengths->output, c.expected.output);
    EXPECT_EQ(lengths->feature, c.expected.feature);
    EXPECT_EQ(lengths->usesReportIds, c.expected.usesReportIds);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ReportDescriptorLengths,
                         testing::Values(Case{"Vendor64", kVendor64, {65, 65, 0, false}},
                                         Case{"BootKeyboard", kBootKeyboard, {9, 2, 0, false}},
                                         Case{"Numbered", kNumbered, {5, 33, 17, true}},
                                         Case{"PushPop", kPushPop, {0, 66, 0, false}},
                                         Case{"FourByteCount", kFourByteCount, {0, 66, 0, false}},
                                         Case{"Empty", {}, {0, 0, 0, false}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ReportDescriptorBroken, IsRefusedRatherThanGuessed) {
    const std::vector<Bytes> broken = {
        {0x75},                    // Report Size without its data byte
        {0x75, 0x08, 0x96, 0x40},  // two-byte Report Count cut off
        {0xFE, 0x05, 0x00, 0x01},  // long item promising more data than follows
        {0xFE, 0x01},              // long item header cut off
        {0xB4},                    // Pop without Push
        {0x85, 0x00},              // report id 0 is reserved
        // 32-bit size times 32-bit count: no report is that long
        {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02},
    };
    for (const Bytes& d : broken) {
        EXPECT_FALSE(ParseReportDescriptor(d).has_value())
            << "descriptor of " << d.size() << " bytes";
    }
}

TEST(ReportDescriptorBroken, EveryTruncationOfARealDescriptorIsSafe) {
    // Cut at every length: each prefix either parses or is refused, never read past its end
    // (the sanitizer build checks the latter).
    for (std::size_t n = 0; n <= kNumbered.size(); ++n) {
        const auto lengths = ParseReportDescriptor(std::span(kNumbered.data(), n));
        if (lengths) {
            EXPECT_LE(lengths->output, 33);
        }
    }
}

}  // namespace
}  // namespace kdsp
