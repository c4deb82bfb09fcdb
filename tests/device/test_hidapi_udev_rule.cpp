#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/hidapi_open_error.h"
#include "protocol/command_codes.h"

namespace kdsp {
namespace {

using testing::HasSubstr;

const std::filesystem::path kRulesFolder =
    (std::filesystem::path(KDSP_TEST_DATA_DIR) / ".." / ".." / ".." / "packaging" / "udev")
        .lexically_normal();

std::string Hex4(uint16_t id) {
    char text[5];
    std::snprintf(text, sizeof text, "%04x", id);
    return text;
}

TEST(UdevRule, GivesTheSeatAndPlugdevAccessToExactlyTheProcessorsHidrawNode) {
    // The name the error text tells users to install must be the file we ship, and it must
    // sort before the rule that turns the uaccess tag into an ACL.
    const std::string name{kUdevRuleFileName};
    EXPECT_LT(name, "73-seat-late.rules");
    std::ifstream in(kRulesFolder / name);
    ASSERT_TRUE(in) << (kRulesFolder / name);

    int rules = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        ++rules;
        EXPECT_THAT(line, HasSubstr("SUBSYSTEM==\"hidraw\""));
        EXPECT_THAT(line, HasSubstr("ATTRS{idVendor}==\"" + Hex4(kProcessorVendorId) + "\""));
        EXPECT_THAT(line, HasSubstr("ATTRS{idProduct}==\"" + Hex4(kProcessorProductId) + "\""));
        EXPECT_THAT(line, HasSubstr("TAG+=\"uaccess\""));
        // Headless and scripted use: the plugdev group, never every user.
        EXPECT_THAT(line, HasSubstr("GROUP=\"plugdev\""));
        EXPECT_THAT(line, HasSubstr("MODE=\"0660\""));
    }
    EXPECT_EQ(rules, 1);
}

}  // namespace
}  // namespace kdsp
