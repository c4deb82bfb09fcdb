// Connection, senders and reply handlers of the device link, against the virtual processor
// (through its thread and the event queue) and, for replies it never sends, a scripted bus.
#include "device/device_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/link_messages.h"
#include "device/virtual_bus.h"
#include "device/virtual_processor.h"
#include "link_test_support.h"
#include "protocol/command_codes.h"
#include "virtual_link_fixture.h"

namespace kdsp {
namespace {

using std::chrono::milliseconds;
using test::PumpFor;
using test::PumpUntil;
using test::RecordedNotices;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using VirtualLink = test::VirtualLinkTest;

TEST_F(VirtualLink, ConnectsGreetsAndTakesVersionAndMaxVolumes) {
    VirtualState state = VirtualState::Fresh();
    state.maxVolumes = {48, 33};
    Start({}, state);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(link->IsSyncPending());
    EXPECT_FALSE(link->IsVersionOk());
    Greet();
    EXPECT_TRUE(link->IsVersionOk());
    EXPECT_EQ(link->DeviceVersion(), 16);
    EXPECT_EQ(volumes, (MaxVolumes{48, 33}));
    EXPECT_TRUE(notices.messages.empty());
}

TEST_F(VirtualLink, VersionFromThirtyTwoOnDoesNotMatch) {
    Start(SimFaults{.version = 0x25});
    Greet();
    EXPECT_FALSE(link->IsVersionOk());
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kVersionNoMatch)));
    // 0x1F is the last version that matches, and a later reply reopens the gate. The
    // message is told once per connection; the next connection tells it again.
    link->OnVersionReply(0x1F);
    EXPECT_TRUE(link->IsVersionOk());
    link->OnVersionReply(0x20);
    EXPECT_FALSE(link->IsVersionOk());
    EXPECT_EQ(notices.messages.size(), 1u);
    bus->PlugOtherDevice(true);
    Greet();
    EXPECT_EQ(notices.messages.size(), 2u);
}

// A device that floods the link with replies right after the greeting. Each message box runs
// a nested loop in which the rest of the flood arrives; the link opens at most one box, never
// one inside another, and ignores what does not belong to an open read.
TEST_F(VirtualLink, FloodOfUnsolicitedRepliesOpensAtMostOneBox) {
    struct Case {
        const char* name;
        SimFaults faults;
        std::vector<std::string> messages;
    };
    constexpr int kFlood = 10000;
    const std::vector<Case> cases = {
        {"version replies",
         {.version = 0x28, .flood = kFlood},
         {std::string(msg::kVersionNoMatch)}},
        {"blocks", {.flood = kFlood, .floodCode = code::kReadBlock}, {}},
        // The first one ends the read that is open; the rest find none.
        {"end records",
         {.flood = kFlood, .floodCode = code::kReadEnd},
         {std::string(msg::kEmptyOrChecksumError)}},
        {"unknown code", {.flood = kFlood, .floodCode = 208}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.faults);
        notices.messages.clear();
        live.bytes[100] ^= 0x5A;
        const ParameterImage before = live;
        int open = 0, deepest = 0;
        // The read's acknowledgement comes behind the whole flood.
        const auto drained = [&] { return link->PendingAcks() == 0 && link->IsReadComplete(); };
        notices.onMessage = [&] {
            deepest = std::max(deepest, ++open);
            PumpUntil(drained, 10000);
            --open;
        };
        link->SendByte(code::kGreeting, code::kGreetingValue);
        link->RequestSlotRead(3, kReadModeUser);
        ASSERT_TRUE(PumpUntil(drained, 10000));
        PumpFor(20);
        EXPECT_EQ(notices.messages, c.messages);
        EXPECT_LE(deepest, 1);
        // A read the flood ended leaves the live image alone; one it did not end completes.
        if (c.faults.floodCode == code::kReadEnd) {
            EXPECT_EQ(live, before);
        } else {
            EXPECT_EQ(live, Slot(3));
        }
        EXPECT_EQ(link->IsVersionOk(), c.faults.version < 32);
        notices.onMessage = nullptr;
    }
}

TEST_F(VirtualLink, AnyDeviceChangeDropsAndRefindsTheProcessor) {
    Start();
    Greet();
    link->ClearSyncPending();
    bus->PlugOtherDevice(true);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(link->IsSyncPending());  // greeted and asked again
    EXPECT_THAT(connectionEvents, ElementsAre(true, true));

    bus->Unplug();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(connectionEvents.back(), false);
    // The version flag keeps its last value over a disconnect.
    EXPECT_TRUE(link->IsVersionOk());
    const std::size_t before = CodesReceived();
    link->SendByte(code::kEchoLevel, 10);
    link->WriteRecord(code::kEchoLevel, std::array<uint8_t, 1>{10});
    PumpFor(30);
    EXPECT_EQ(CodesReceived(), before);
    EXPECT_EQ(link->PendingAcks(), 0);

    bus->Plug();
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(VirtualLink, ProcessorThatCannotBeOpenedIsReportedOnceAndNotAsMissing) {
    bus = std::make_unique<VirtualBus>();
    bus->SetOpenable(false);
    link = std::make_unique<DeviceLink>(*bus, live, volumes, notices);
    link->OnDeviceChange();
    EXPECT_FALSE(link->IsConnected());
    ASSERT_EQ(notices.messages.size(), 1u);
    EXPECT_THAT(notices.messages[0], HasSubstr("cannot be opened"));
    EXPECT_THAT(notices.messages[0], HasSubstr("Permission denied"));
    EXPECT_THAT(notices.messages[0], HasSubstr("udev"));
    EXPECT_THAT(notices.messages[0], ::testing::Not(HasSubstr("No connecting device")));
    EXPECT_EQ(link->State(), msg::LinkState::NotAccessible);
    EXPECT_EQ(msg::CannotOpenDevice(link->AccessProblem()), notices.messages[0]);
    bus->PlugOtherDevice(true);  // still present and still closed: not told again
    EXPECT_EQ(notices.messages.size(), 1u);
    // ...but the page still tells it on request.
    EXPECT_EQ(link->State(), msg::LinkState::NotAccessible);
    EXPECT_EQ(msg::CannotOpenDevice(link->AccessProblem()), notices.messages[0]);
    bus->SetOpenable(true);
    bus->PlugOtherDevice(false);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(notices.messages.size(), 1u);
    EXPECT_EQ(link->State(), msg::LinkState::Connected);
    EXPECT_EQ(link->AccessProblem(), "");
    bus->Unplug();
    EXPECT_EQ(link->State(), msg::LinkState::NoProcessor);
}

// What the main page says for each state, and what a press on the Link State frame adds.
TEST(LinkStateTexts, LineAndDetailsPerState) {
    const std::string problem = msg::CannotOpenDevice("Permission denied");
    const struct {
        msg::LinkState state;
        std::string_view access;
        std::string_view line;
        std::string details;
    } cases[] = {
        {msg::LinkState::Connected, "", "", ""},
        {msg::LinkState::NoProcessor, "", "No processor connected",
         "No processor connected\n\n" + std::string(msg::kConnectProcessor)},
        {msg::LinkState::NotAccessible, problem,
         "Processor found but not accessible \u2014 see README: Device access",
         "Processor found but not accessible \u2014 see README: Device access\n\n" + problem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        EXPECT_EQ(msg::LinkStateLine(c.state), c.line);
        EXPECT_EQ(msg::LinkStateDetails(c.state, c.access), c.details);
    }
}

TEST_F(VirtualLink, ProcessorOpenedWithoutReadAccessIsWrittenButNeverHeard) {
    Start(SimFaults{.writeOnly = true});
    EXPECT_TRUE(link->IsConnected());
    EXPECT_FALSE(link->HasReadableDevice());
    link->SendByte(code::kGreeting, code::kGreetingValue);
    PumpFor(50);
    EXPECT_EQ(CodesReceived(), 1u);
    EXPECT_FALSE(link->IsVersionOk());  // the gate stays shut
    EXPECT_EQ(link->ReadSlotAndWait(1, kReadModeUser).status, TransferStatus::Timeout);
}

TEST_F(VirtualLink, ParameterCommandsReachTheProcessorsSettings) {
    Start();
    Greet();
    // A bypassed band goes out flat; the stored record keeps its gain.
    std::array<uint8_t, 8> band{0x88, 0xFF, 0xCB, 0x00, 9, 0, 0, 0};  // gain -120, off
    link->SendBand(5, band);
    // Surround R delay 25 ms: channel 4, side 1.
    link->SendBytes(code::kDelay, std::array<uint8_t, 6>{4, 1, 0xA8, 0x61, 0x00, 0x00});
    link->SendBytes(code::kMixPair, std::array<uint8_t, 3>{4, 0x80 | 20, 0x80 | 30});
    link->SendByte(code::kEchoDelayLR, static_cast<uint8_t>(-7));
    link->SendIndexed(code::kFilter, 6, std::array<uint8_t, 6>{100, 0, 2, 0, 2, 1});
    ASSERT_TRUE(PumpUntil([&] { return link->PendingAcks() == 0; }));
    PumpFor(20);
    const VirtualState state = bus->State();
    EXPECT_EQ(band[0], 0x88);  // not changed by the sender
    const auto at = [&](std::size_t offset) { return state.current.bytes[offset]; };
    const std::size_t b = BandOffset(5);
    EXPECT_THAT((std::vector<uint8_t>{at(b), at(b + 1), at(b + 2), at(b + 4), at(b + 6)}),
                ElementsAre(0, 0, 0xCB, 9, 0));
    EXPECT_EQ(ReadU32(state.current, offset::DelaySurroundR), 25000u);
    EXPECT_EQ(at(offset::MixMainEcho), 0x80 | 20);
    EXPECT_EQ(at(offset::MixMainRev), 0x80 | 30);
    EXPECT_EQ(state.echoDelayLR, -7);
    EXPECT_EQ(ReadU16(state.current, FilterOffset(6)), 100);
    EXPECT_EQ(live, DefaultImage());  // senders never touch the live image
}

// --- Replies the virtual processor does not produce ------------------------------------------

class ScriptedLink : public ::testing::Test {
  protected:
    void SetUp() override {
        test::App();
        link = std::make_unique<DeviceLink>(bus, live, volumes, notices);
        link->SetTimeouts({milliseconds(100), milliseconds(150)});
        link->SetTransferGateOpen(true);
        link->OnDeviceChange();
        ASSERT_NE(bus.last, nullptr);
    }
    void Reply(uint8_t code, std::vector<uint8_t> payload) {
        bus.last->Send(MakeInputReport(code, payload));
    }

    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    RecordedNotices notices;
    test::ScriptedBus bus;
    std::unique_ptr<DeviceLink> link;
};

TEST_F(ScriptedLink, OfTwoProcessorsTheOneEnumeratedLastIsCurrent) {
    bus.devices = {{"scripted:a", 0x0483, 0x0185, "processor"},
                   {"scripted:mouse", 0x046D, 0xC077, "mouse"},
                   {"scripted:b", 0x0483, 0x0185, "processor"},
                   {"scripted:other", 0x0483, 0x0186, "same maker"}};
    bus.opened.clear();
    bus.Change();
    EXPECT_TRUE(link->IsConnected());
    EXPECT_THAT(bus.opened, ElementsAre("scripted:b"));
    bus.devices = {{"scripted:mouse", 0x046D, 0xC077, "mouse"}};
    bus.Change();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_TRUE(notices.messages.empty());
}

TEST_F(ScriptedLink, OutputReportsHaveTheDevicesLengthAndTooLongRecordsAreRefused) {
    bus.reportLength = 64;
    link->OnDeviceChange();
    link->SendIndexed(code::kEqBand, 3, std::array<uint8_t, 8>{});
    ASSERT_EQ(bus.last->written.size(), 1u);
    const auto& report = bus.last->written[0];
    EXPECT_EQ(report.size(), 64u);
    EXPECT_EQ(report[1], 31);
    EXPECT_TRUE(std::all_of(report.begin() + 31, report.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(link->PendingAcks(), 1);

    link->WriteRecord(code::kWriteBlock, std::vector<uint8_t>(26, 0));
    EXPECT_EQ(bus.last->written.size(), 1u);
    EXPECT_EQ(link->PendingAcks(), 1);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kSizeTooLarge)));
}

TEST_F(ScriptedLink, AcknowledgementsNeverDriveTheCountBelowZero) {
    link->SendByte(code::kEchoLevel, 1);
    Reply(code::kAck, {1});
    Reply(code::kAck, {1});
    EXPECT_EQ(link->PendingAcks(), 0);
    link->SendByte(code::kEchoLevel, 1);
    Reply(code::kAck, {0});  // not an acknowledgement
    EXPECT_EQ(link->PendingAcks(), 1);
    bus.Change();
    EXPECT_EQ(link->PendingAcks(), 0);
}

TEST_F(ScriptedLink, ShortAndUnknownRepliesChangeNothing) {
    Reply(code::kMaxVolumesReply, {40});  // needs two bytes
    Reply(code::kVersionReply, {});
    Reply(0x77, {1, 2, 3});
    EXPECT_EQ(volumes, MaxVolumes{});
    EXPECT_EQ(link->DeviceVersion(), -1);
    Reply(code::kMaxVolumesReply, {40, 41, 9, 9});
    EXPECT_EQ(volumes, (MaxVolumes{40, 41}));
}

TEST_F(ScriptedLink, EndRecordWithoutMarkerKeepsTheImageButEndsTheRead) {
    int reloads = 0;
    QObject::connect(link.get(), &DeviceLink::imageReplaced, [&] { ++reloads; });
    live.bytes[100] = 0x42;
    const ParameterImage before = live;
    link->RequestSlotRead(3, kReadModeUser);
    EXPECT_FALSE(link->IsReadComplete());
    Reply(code::kReadEnd, {0x00});
    EXPECT_TRUE(link->IsReadComplete());
    EXPECT_EQ(live, before);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(link->LastTransfer().status, TransferStatus::BadEnd);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kEmptyOrChecksumError)));
}

TEST_F(ScriptedLink, BlocksWithoutMarkerOrPastTheImageAreIgnored) {
    link->RequestSlotRead(3, kReadModeUser);
    std::vector<uint8_t> past{code::kBlockMarker, 29};
    past.resize(2 + 24, 0xEE);  // block 29 holds 4 bytes only
    Reply(code::kReadBlock, past);
    std::vector<uint8_t> unmarked{0x00, 0};
    unmarked.resize(2 + 24, 0xEE);
    Reply(code::kReadBlock, unmarked);
    EXPECT_EQ(link->ReadBuffer().bytes[0], 0);
    EXPECT_EQ(link->ReadBuffer().bytes[699], 0);
}

TEST_F(ScriptedLink, BlocksOutsideAnOpenReadAreIgnored) {
    // A late block and end record after the read timed out must not replace the image.
    link->RequestSlotRead(3, kReadModeUser);
    ASSERT_TRUE(PumpUntil([&] { return link->IsReadComplete(); }));
    EXPECT_EQ(link->LastTransfer().status, TransferStatus::Timeout);
    const ParameterImage before = live;
    ParameterImage other = before;
    other.bytes[5] = 99;
    StampForTransfer(other);
    for (std::size_t block = 0; block < 30; ++block) {
        std::vector<uint8_t> payload{code::kBlockMarker, static_cast<uint8_t>(block)};
        const std::size_t n = block < 29 ? 24 : 4;
        payload.insert(payload.end(), other.bytes.begin() + 24 * block,
                       other.bytes.begin() + 24 * block + n);
        Reply(code::kReadBlock, payload);
    }
    Reply(code::kReadEnd, {code::kBlockMarker});
    EXPECT_EQ(live, before);
}

TEST_F(ScriptedLink, SecondTransferStartedInsideAWaitIsRefused) {
    // The first write waits for block 0's acknowledgement; meanwhile a menu command starts
    // a second write and a read. Both are refused, the first write goes on alone.
    std::vector<bool> results;
    QTimer::singleShot(10, link.get(), [&] {
        results.push_back(link->WriteSlot(2));
        link->RequestSlotRead(1, kReadModeUser);
        Reply(code::kAck, {1});
    });
    int acked = 0;
    // Acknowledge every further block as it is written.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&] {
        while (bus.last && acked + 1 < static_cast<int>(bus.last->written.size())) {
            ++acked;
            Reply(code::kAck, {1});
        }
    });
    pump.start(1);
    EXPECT_TRUE(link->WriteSlot(1));
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_THAT(notices.messages,
                ElementsAre(std::string(msg::kTransferBusy), std::string(msg::kTransferBusy)));
    // 30 blocks and one store; nothing of the refused transfers.
    ASSERT_EQ(bus.last->written.size(), 31u);
    EXPECT_EQ(bus.last->written.back()[3], 'E');
    EXPECT_EQ(bus.last->written.back()[4], '2');
}

// --- Re-entry through nested loops -----------------------------------------------------------
// Message boxes and the pages' reload run nested event loops, in which timers fire and further
// reports arrive. A read must end exactly once, with its own outcome.

TEST_F(ScriptedLink, RefusedReadRequestEndsOnceWhileItsMessageIsOpen) {
    bus.reportLength = 16;  // too short even for the request (17 bytes)
    link->OnDeviceChange();
    int finished = 0;
    QObject::connect(link.get(), &DeviceLink::readFinished, [&] { ++finished; });
    // The user takes longer to close "Size too large" than the read's time limit.
    notices.onMessage = [] { PumpFor(250); };
    link->RequestSlotRead(3, kReadModeUser);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kSizeTooLarge)));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(link->LastTransfer().status, TransferStatus::TooLarge);
    EXPECT_TRUE(link->IsReadComplete());
}

TEST_F(ScriptedLink, RecordsAndDeviceChangesWhileThePagesReloadDoNotReopenTheRead) {
    int reloads = 0, finished = 0;
    QObject::connect(link.get(), &DeviceLink::readFinished, [&] { ++finished; });
    QObject::connect(link.get(), &DeviceLink::imageReplaced, [&] {
        // A stray block, a repeated end record and a device change, delivered by a loop
        // inside the reload.
        if (++reloads == 1) {
            Reply(code::kReadBlock, {code::kBlockMarker, 0, 0xEE, 0xEE});
            Reply(code::kReadEnd, {code::kBlockMarker});
            bus.Change();
        }
    });
    link->RequestSlotRead(3, kReadModeUser);
    Reply(code::kReadEnd, {code::kBlockMarker});
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(link->IsReadComplete());
    EXPECT_NE(link->ReadBuffer().bytes[0], 0xEE);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kEmptyOrChecksumError)));
}

TEST_F(ScriptedLink, WaitedReadReportsItsOwnOutcomeWhenAnotherReadStartsInsideItsMessage) {
    // The read fails; while its message is open, a device change leads to the connection's
    // synchronisation read. The batch that waited must still learn of the failure.
    notices.onMessage = [&] {
        notices.onMessage = nullptr;
        link->RequestSlotRead(kSlotCurrent, kReadModeSync);
    };
    QTimer::singleShot(5, link.get(), [&] { Reply(code::kReadEnd, {code::kBlockMarker}); });
    const TransferResult result = link->ReadSlotAndWait(3, kReadModeUser);
    EXPECT_EQ(result.status, TransferStatus::ChecksumError);
    EXPECT_EQ(result.notice, LinkNotice::EmptyOrChecksumError);
    EXPECT_FALSE(link->IsReadComplete());  // the synchronisation read is still open
}

TEST_F(ScriptedLink, FailedHidWriteEndsTheSlotWriteAtOnce) {
    bus.last->writeResult = false;
    EXPECT_FALSE(link->WriteSlot(1));
    EXPECT_EQ(bus.last->written.size(), 1u);
    EXPECT_THAT(notices.messages, ElementsAre(std::string(msg::kWriteFailed)));
}

}  // namespace
}  // namespace kdsp
