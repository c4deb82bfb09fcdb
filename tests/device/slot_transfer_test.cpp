// Whole-image reads and writes against the virtual processor, through its thread and the
// event queue, with and without faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/link_messages.h"
#include "device/device_link.h"
#include "device/protocol_trace.h"
#include "device/virtual_bus.h"
#include "link_test_support.h"
#include "protocol/command_codes.h"
#include "virtual_link_fixture.h"

namespace kdsp {
namespace {

using std::chrono::milliseconds;
using test::PumpFor;
using test::PumpUntil;
using ::testing::ElementsAre;

// Every byte differs from the default image, reserved bytes and MicEqB included.
ParameterImage Patterned() {
    ParameterImage image;
    for (std::size_t i = 0; i < kImageSize; ++i) {
        image.bytes[i] = static_cast<uint8_t>(DefaultImage().bytes[i] + 1 + i % 7);
    }
    return image;
}

std::size_t Count(const std::vector<uint8_t>& codes, uint8_t code) {
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
}

class SlotTransfer : public test::VirtualLinkTest {
  protected:
    void Start(SimFaults faults = {}) {
        VirtualLinkTest::Start(faults);
        Greet();
    }
};

TEST_F(SlotTransfer, WriteThenReadGivesBackEveryByte) {
    Start();
    live = Patterned();
    volumes = {41, 42};
    ASSERT_TRUE(link->WriteSlot(3));
    // The stamp stays in the live image.
    EXPECT_EQ(live.bytes[offset::ImageTag], kImageTagForTransfer);
    EXPECT_EQ(live.bytes[offset::EchoLevelB], live.bytes[offset::EchoLevel]);
    EXPECT_EQ(live.bytes[offset::EchoRepeatB], live.bytes[offset::EchoRepeat]);
    EXPECT_TRUE(ChecksumValid(live));
    PumpUntil([&] { return Count(bus->ReceivedCodes(), code::kStoreSlot) == 1; });
    const ParameterImage written = live;
    EXPECT_EQ(Slot(3), written);
    EXPECT_EQ(bus->State().maxVolumes, (MaxVolumes{41, 42}));
    const auto codes = bus->ReceivedCodes();
    EXPECT_EQ(Count(codes, code::kWriteBlock), 30u);
    EXPECT_EQ(codes.back(), code::kStoreSlot);
    EXPECT_THAT(timerEvents, ElementsAre(false, true));
    EXPECT_THAT(cursorEvents, ElementsAre(true, false));

    live = DefaultImage();
    const TransferResult result = link->ReadSlotAndWait(3, kReadModeUser);
    EXPECT_TRUE(result.ok()) << LinkMessage(result);
    EXPECT_EQ(live, written);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(link->IsReadComplete());
    EXPECT_TRUE(notices.messages.empty());
}

// The window stays usable while the blocks wait for their acknowledgements. An edit made
// meanwhile must not reach the later blocks: they would no longer match the checksum sent
// in block 29, and the slot would read back as damaged.
TEST_F(SlotTransfer, EditDuringTheWriteDoesNotReachTheSlot) {
    Start(SimFaults{.latencyMs = 1});
    live = Patterned();
    ParameterImage stamped = live;
    StampForTransfer(stamped);
    constexpr std::size_t kEdited = 300;  // in block 12, written after the edit
    const uint8_t edit = static_cast<uint8_t>(stamped.bytes[kEdited] ^ 0x5A);
    bool edited = false;
    QTimer::singleShot(0, link.get(), [&] {
        live.bytes[kEdited] = edit;
        edited = true;
    });
    ASSERT_TRUE(link->WriteSlot(3));
    ASSERT_TRUE(edited);
    EXPECT_EQ(live.bytes[kEdited], edit);  // the edit stays in the window
    EXPECT_EQ(live.bytes[offset::ImageTag], kImageTagForTransfer);
    ASSERT_TRUE(PumpUntil([&] { return Count(bus->ReceivedCodes(), code::kStoreSlot) == 1; }));
    EXPECT_EQ(Slot(3), stamped);
    EXPECT_TRUE(ChecksumValid(Slot(3)));

    const TransferResult read = link->ReadSlotAndWait(3, kReadModeUser);
    EXPECT_TRUE(read.ok()) << LinkMessage(read);
    EXPECT_EQ(live, stamped);
    EXPECT_THAT(notices.messages, ElementsAre());
}

TEST_F(SlotTransfer, BlocksGoOutOneAtATimeEachAfterTheLastOnesAcknowledgement) {
    Start(SimFaults{.latencyMs = 2});
    std::ostringstream log;
    ProtocolTrace trace(log);
    link->SetTrace(&trace);
    ASSERT_TRUE(link->WriteSlot(1));
    PumpFor(20);
    std::istringstream lines(log.str());
    std::string line;
    int blocks = 0;
    bool awaitingAck = false;
    const std::regex blockLine(R"(^\d+ > (:E1[0-9A-F]{4})[0-9A-F]*  block (\d+)$)");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, blockLine)) {
            EXPECT_FALSE(awaitingAck) << "block sent before the previous one was acknowledged";
            // Blocks 0..28 carry 26 payload bytes, block 29 the last 4 image bytes.
            EXPECT_EQ(m[1], std::stoi(m[2]) < 29 ? ":E1001A" : ":E10006") << line;
            awaitingAck = true;
            ++blocks;
        } else if (line.find(" < ") != std::string::npos && line.ends_with("  ack")) {
            awaitingAck = false;
        }
    }
    EXPECT_EQ(blocks, 30);
}

TEST_F(SlotTransfer, FactoryPresetCanBeReadButNeverWritten) {
    Start();
    live = Patterned();
    const ParameterImage before = live;
    EXPECT_FALSE(link->WriteSlot(kSlotFactory));
    EXPECT_EQ(link->LastTransfer().status, TransferStatus::BadSlot);
    EXPECT_EQ(live, before);
    PumpFor(20);
    EXPECT_EQ(Count(bus->ReceivedCodes(), code::kWriteBlock), 0u);
    EXPECT_TRUE(link->ReadSlotAndWait(kSlotFactory, kReadModeUser).ok());
    EXPECT_EQ(live, Slot(kSlotFactory));
}

TEST_F(SlotTransfer, ReadOfTheCurrentSettingsSeesTheParameterCommands) {
    Start();
    link->SendByte(code::kEchoLevel, 33);
    link->SendBytes(code::kReverbPreDelay, std::array<uint8_t, 2>{0x2C, 0x01});
    const TransferResult result = link->ReadSlotAndWait(kSlotCurrent, kReadModeSync);
    ASSERT_TRUE(result.ok()) << LinkMessage(result);
    EXPECT_EQ(live.bytes[offset::EchoLevel], 33);
    EXPECT_EQ(ReadU16(live, offset::ReverbPreDelay), 300);
}

// A read whose blocks do not all arrive intact fails, even when the read buffer still holds
// the right bytes from the read before. The unsaved edits in the live image survive it byte
// for byte: neither the defaults nor a part of the slot's blocks take their place.
TEST_F(SlotTransfer, DamagedReadsKeepTheLiveImageAndSaySo) {
    struct Case {
        const char* name;
        SimFaults faults;
    };
    const std::vector<Case> cases = {
        {"image byte changed", {.corruptBlock = 4}},
        {"record checksum broken", {.badRecordBlock = 2}},
        {"block missing", {.missingBlock = 7}},
        {"empty slot, end record only", {.emptySlot = 5}},
        {"last block missing", {.missingBlock = 29}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus->SetFaults({});
        ASSERT_TRUE(link->ReadSlotAndWait(5, kReadModeUser).ok());
        notices.messages.clear();
        live = Patterned();
        bus->SetFaults(c.faults);
        const TransferResult result = link->ReadSlotAndWait(5, kReadModeUser);
        EXPECT_EQ(result.status, TransferStatus::ChecksumError);
        EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kEmptyOrChecksumError)));
        EXPECT_EQ(live, Patterned());
        EXPECT_TRUE(link->IsReadComplete());
    }
}

TEST_F(SlotTransfer, ReadThatStallsTimesOutAndKeepsTheLiveImage) {
    Start(SimFaults{.stallBlock = 10});
    live = Patterned();
    const ParameterImage before = live;
    bool finished = false, finishedOk = true;
    QObject::connect(link.get(), &DeviceLink::readFinished, [&](bool ok) {
        finished = true;
        finishedOk = ok;
    });
    link->RequestSlotRead(2, kReadModeUser);
    EXPECT_FALSE(link->IsReadComplete());
    ASSERT_TRUE(PumpUntil([&] { return link->IsReadComplete(); }, 2000));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(finishedOk);
    EXPECT_EQ(link->LastTransfer().status, TransferStatus::Timeout);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kReadTimeout)));
    EXPECT_EQ(live, before);
    EXPECT_EQ(reloads, 0);
}

TEST_F(SlotTransfer, ReadEndsWhenTheDeviceGoesAway) {
    Start(SimFaults{.stallBlock = 3});
    live = Patterned();
    const ParameterImage before = live;
    QTimer::singleShot(20, bus.get(), [this] { bus->Unplug(); });
    const TransferResult result = link->ReadSlotAndWait(2, kReadModeUser);
    EXPECT_EQ(result.status, TransferStatus::DeviceLost);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kDeviceLost)));
    EXPECT_EQ(live, before);
}

// A write that cannot finish stops at the failing block, says so once, and never sends the
// store command, so the slot keeps its old image and the caller learns of the failure.
TEST_F(SlotTransfer, FailedWritesStopWithOneMessageAndNoStore) {
    struct Case {
        const char* name;
        SimFaults faults;
        TransferStatus status;
        std::string_view message;
    };
    // Record 1 is the greeting; the blocks of the write are records 2 to 31.
    const std::vector<Case> cases = {
        {"acknowledgement lost",
         {.dropAck = 5},
         TransferStatus::Timeout,
         msg::kDeviceNotResponding},
        {"acknowledgement too late",
         {.lateAck = 4, .lateAckMs = 600},
         TransferStatus::Timeout,
         msg::kDeviceNotResponding},
        {"64-byte output reports",
         {.reportLength = 64},
         TransferStatus::TooLarge,
         msg::kSizeTooLarge},
        {"removed in the middle", {.removeAfter = 6}, TransferStatus::DeviceLost, msg::kDeviceLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.messages.clear();
        timerEvents.clear();
        cursorEvents.clear();
        Start(c.faults);
        live = Patterned();
        EXPECT_FALSE(link->WriteSlot(4));
        EXPECT_EQ(link->LastTransfer().status, c.status);
        EXPECT_THAT(notices.messages, ElementsAre(std::string(c.message)));
        EXPECT_THAT(timerEvents, ElementsAre(false, true));
        EXPECT_THAT(cursorEvents, ElementsAre(true, false));
        PumpFor(c.faults.lateAck ? 700 : 30);
        EXPECT_EQ(Count(bus->ReceivedCodes(), code::kStoreSlot), 0u);
        EXPECT_EQ(Slot(4), VirtualState::Fresh().slotImages[4]);
    }
}

// An acknowledgement carries no number, so one still owed for an earlier record must never
// be counted for a block: each case drops the acknowledgement of a block of the second
// transfer, which must then fail, with no store sent, instead of being taken as written.
TEST_F(SlotTransfer, AnAcknowledgementOwedForAnEarlierRecordNeverCountsForABlock) {
    struct Case {
        const char* name;
        SimFaults faults;
        bool firstIsAWrite;  // else a live edit goes out just before the write
    };
    // Record 1 is the greeting.
    const std::vector<Case> cases = {
        // The first write's block 1 (record 3) is answered after its wait ended; the second
        // write's block 0 (record 4) is never answered.
        {"late acknowledgement of a write that timed out",
         {.dropAck = 4, .lateAck = 3, .lateAckMs = 500},
         true},
        // The live edit (record 2) is still unanswered when the write starts; the write's
        // block 5 (record 8) is never answered.
        {"acknowledgement of a live edit in flight", {.dropAck = 8, .latencyMs = 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.faults);
        live = Patterned();
        if (c.firstIsAWrite) {
            EXPECT_FALSE(link->WriteSlot(2));
        } else {
            link->SendByte(code::kEchoLevel, 33);
        }
        notices.messages.clear();
        EXPECT_FALSE(link->WriteSlot(4));
        EXPECT_EQ(link->LastTransfer().status, TransferStatus::Timeout);
        EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kDeviceNotResponding)));
        PumpFor(600);
        EXPECT_EQ(Count(bus->ReceivedCodes(), code::kStoreSlot), 0u);
        EXPECT_EQ(Slot(4), VirtualState::Fresh().slotImages[4]);
    }
}

// After a late acknowledgement has come in and the line is quiet, the next write goes
// through whole.
TEST_F(SlotTransfer, AWriteAfterALateAcknowledgementIsWrittenWhole) {
    Start(SimFaults{.lateAck = 3, .lateAckMs = 500});
    live = Patterned();
    EXPECT_FALSE(link->WriteSlot(2));
    notices.messages.clear();
    EXPECT_TRUE(link->WriteSlot(4));
    PumpUntil([&] { return Count(bus->ReceivedCodes(), code::kStoreSlot) == 1; });
    EXPECT_EQ(Slot(4), live);
    EXPECT_TRUE(notices.messages.empty());
}

TEST_F(SlotTransfer, LateAcknowledgementWithinTheLimitIsWaitedFor) {
    Start(SimFaults{.lateAck = 3, .lateAckMs = 60});
    live = Patterned();
    EXPECT_TRUE(link->WriteSlot(6));
    PumpUntil([&] { return Count(bus->ReceivedCodes(), code::kStoreSlot) == 1; });
    EXPECT_EQ(Slot(6), live);
    EXPECT_TRUE(notices.messages.empty());
}

TEST_F(SlotTransfer, ProcessorThatComesBackCanBeWrittenAgain) {
    Start(SimFaults{.removeAfter = 8, .rearriveMs = 30});
    live = Patterned();
    EXPECT_FALSE(link->WriteSlot(2));
    EXPECT_FALSE(link->IsConnected());
    ASSERT_TRUE(PumpUntil([&] { return link->IsConnected(); }));
    EXPECT_TRUE(link->IsSyncPending());
    notices.messages.clear();
    EXPECT_TRUE(link->WriteSlot(2));
    PumpUntil([&] { return Count(bus->ReceivedCodes(), code::kStoreSlot) == 1; });
    EXPECT_EQ(Slot(2), live);
    EXPECT_TRUE(notices.messages.empty());
}

TEST_F(SlotTransfer, WithoutAConnectionNothingIsAttempted) {
    Start();
    bus->Unplug();
    live = Patterned();
    const ParameterImage before = live;
    EXPECT_FALSE(link->WriteSlot(1));
    EXPECT_EQ(link->ReadSlotAndWait(1, kReadModeUser).status, TransferStatus::NotConnected);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kNoConnectingDevice),
                                              std::string(msg::kNoConnectingDevice)));
    EXPECT_EQ(live, before);
    EXPECT_TRUE(cursorEvents.empty());

    // Before the main window is shown, a connected link transfers nothing either.
    bus->Plug();
    link->SetTransferGateOpen(false);
    notices.messages.clear();
    const std::size_t received = bus->ReceivedCodes().size();
    link->RequestSlotRead(1, kReadModeUser);
    PumpFor(20);
    EXPECT_EQ(bus->ReceivedCodes().size(), received);
    EXPECT_TRUE(notices.messages.empty());
}

}  // namespace
}  // namespace kdsp
