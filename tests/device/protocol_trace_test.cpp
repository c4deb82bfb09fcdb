/*
 * Checks the text a protocol trace writes. One test runs a link over a scripted bus, sends a
 * command, feeds back a report with a good and a damaged record, and compares the logged lines.
 * The other gives codes and payloads straight to DescribeRecord, with no link.
 */
#include "device/protocol_trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "device/device_link.h"
#include "device/virtual_processor.h"
#include "link_test_support.h"
#include "protocol/command_codes.h"

namespace kdsp {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ProtocolTrace, LogsWrittenReceivedAndDroppedRecords) {
    test::App();
    std::ostringstream log;
    ProtocolTrace trace(log);
    test::ScriptedBus bus;
    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    test::RecordedNotices notices;
    DeviceLink link(bus, live, volumes, notices);
    link.SetTrace(&trace);
    link.OnDeviceChange();
    link.SendByte(code::kGreeting, 0);
    auto report = MakeInputReport(code::kVersionReply, std::vector<uint8_t>{0x10});
    const std::string damaged = ":F000010100\r\n";  // bad checksum
    // Byte 0 counts the text bytes after it, so the damaged record lands right behind the good
    // one; the count must then grow by its 13 characters, or the record would lie outside the
    // counted text.
    std::copy(damaged.begin(), damaged.end(), report.begin() + report[0] + 1);
    report[0] = static_cast<uint8_t>(report[0] + damaged.size());
    bus.last->Send(report);

    const auto lines = Lines(log.str());
    ASSERT_EQ(lines.size(), 3u) << log.str();
    const std::regex format(R"(^\d+ [<>x] :[0-9A-F]+(  .+)?$)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, format)) << line;
    EXPECT_TRUE(lines[0].ends_with(" > :E50001001A  greeting")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" < :E600011009  version 16")) << lines[1];
    // The bytes of an intact record sum to 0 modulo 256: E5+00+01+00+1A is 0x100. Here
    // F0+00+01+01+00 is 0xF2, hence the x and no description.
    EXPECT_TRUE(lines[2].ends_with(" x :F000010100")) << lines[2];
}

TEST(ProtocolTrace, DescribesRecords) {
    struct Case {
        uint8_t code;
        std::vector<uint8_t> payload;
        const char* text;
    };
    // The delay is sent low byte first, so C4 00 is 196; a code without a name prints in decimal,
    // 0x12 as 18; an empty version payload gives 0.
    const std::vector<Case> cases = {
        {code::kAck, {1}, "ack"},
        {code::kWriteBlock, {0x85, 3}, "block 3"},
        {code::kReadBlock, {0x12, 3}, "block without marker"},
        {code::kReadSlot, {240, 0}, "read slot 240 mode 0"},
        {code::kStoreSlot, {3, 55, 50}, "store slot 3 max vol 55 50"},
        {code::kReadEnd, {0x85}, "end of read"},
        {code::kEchoLevel, {45}, "echo level 45"},
        {code::kEchoDelay, {0xC4, 0x00}, "echo delay 196"},
        {code::kEqBand, {7, 0, 0, 0, 0, 0, 0, 1, 0}, "band 7"},
        {code::kMaxVolumesReply, {55, 54, 0}, "max volumes 55 54"},
        {0x12, {}, "code 18"},
        {code::kVersionReply, {}, "version 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeRecord(c.code, c.payload), c.text);
}

}  // namespace
}  // namespace kdsp
