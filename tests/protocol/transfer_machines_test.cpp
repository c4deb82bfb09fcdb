// The greeting, slot read and slot write machines driven by hand: records in, records out
// and a clock that moves only when the test says so.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/command_codes.h"
#include "protocol/greeting.h"
#include "protocol/slot_read.h"
#include "protocol/slot_write.h"

namespace kdsp {
namespace {

using namespace std::chrono_literals;
// Every time in these tests is an offset from this fixed point, so deadlines can be compared
// exactly.
const TransferClock::time_point t0{};

// An image with a valid checksum and a byte pattern that shows misplaced blocks.
ParameterImage Patterned() {
    // Multiplying by 7 gives a different byte at each of 256 consecutive positions: byte 36 is
    // 252, and byte 37 is 259 - 256 = 3. The last four bytes are left out of the pattern. The
    // stamp comes after the loop, because a checksum made earlier would not match the changed
    // bytes.
    ParameterImage image = DefaultImage();
    for (std::size_t i = 0; i + 4 < kImageSize; ++i) image.bytes[i] = static_cast<uint8_t>(i * 7);
    StampForTransfer(image);
    return image;
}

// Builds the payload that block records carry in both directions: marker, block number, then the
// image bytes at that block's offset. The length is asked for each block, so the blocks need not
// all be the same size.
std::vector<uint8_t> BlockPayload(const ParameterImage& image, std::size_t block) {
    std::vector<uint8_t> p(2 + BlockLength(block));
    p[0] = code::kBlockMarker;
    p[1] = static_cast<uint8_t>(block);
    std::copy_n(image.bytes.begin() + static_cast<long>(BlockOffset(block)), BlockLength(block),
                p.begin() + 2);
    return p;
}

// A proper end record holds the marker and nothing else.
const std::vector<uint8_t> kEnd{code::kBlockMarker};

// --- Slot read -----------------------------------------------------------------------------

TEST(SlotReadMachine, RequestCarriesSlotAndMode) {
    SlotReadMachine read;
    const OutRecord request = read.Open(7, kReadModeUser, t0, 3s);
    EXPECT_EQ(request.code, code::kReadSlot);
    EXPECT_EQ(std::vector<uint8_t>(request.payload().begin(), request.payload().end()),
              (std::vector<uint8_t>{7, kReadModeUser}));
    EXPECT_TRUE(read.open());
}

// The end record decides the outcome. Blocks are placed by their number, so the order of arrival
// does not matter, and a gap shows up as a checksum error once the end record is in.
TEST(SlotReadMachine, OutcomeOfTheEndRecord) {
    const ParameterImage image = Patterned();
    struct Case {
        const char* name;
        std::vector<std::size_t> blocks;  // sent in this order
        std::vector<uint8_t> end;
        TransferStatus outcome;
    };
    std::vector<std::size_t> all, reversed;
    for (std::size_t b = 0; b < kBlockCount; ++b) all.push_back(b);
    reversed.assign(all.rbegin(), all.rend());
    std::vector<std::size_t> missing = all;
    // Leaves out block 12, in the middle, so both the first and the last block still arrive.
    missing.erase(missing.begin() + 12);
    const std::vector<Case> cases = {
        {"every block in order", all, kEnd, TransferStatus::Ok},
        {"every block backwards", reversed, kEnd, TransferStatus::Ok},
        {"one block missing", missing, kEnd, TransferStatus::ChecksumError},
        {"no block (an empty slot)", {}, kEnd, TransferStatus::ChecksumError},
        {"end without the marker", all, {0x00}, TransferStatus::BadEnd},
        {"end without a payload", all, {}, TransferStatus::BadEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotReadMachine read;
        read.Open(1, kReadModeUser, t0, 3s);
        for (std::size_t b : c.blocks) {
            EXPECT_TRUE(read.OnRecord(code::kReadBlock, BlockPayload(image, b), t0));
        }
        // The end record is accepted and closes the read even when the outcome is an error.
        EXPECT_TRUE(read.OnRecord(code::kReadEnd, c.end, t0));
        EXPECT_FALSE(read.open());
        EXPECT_EQ(read.outcome(), c.outcome);
        if (c.outcome == TransferStatus::Ok) {
            EXPECT_EQ(read.image(), image);
        }
    }
}

// The first read receives every block but no end record, and so times out. If its bytes survived
// into the second read, block 0 and the end record would complete a valid image and the outcome
// would be Ok.
TEST(SlotReadMachine, ANewReadForgetsTheBlocksOfTheLastOne) {
    const ParameterImage image = Patterned();
    SlotReadMachine read;
    read.Open(1, kReadModeUser, t0, 3s);
    for (std::size_t b = 0; b < kBlockCount; ++b)
        read.OnRecord(code::kReadBlock, BlockPayload(image, b), t0);
    read.OnTime(t0 + 3s);
    ASSERT_EQ(read.outcome(), TransferStatus::Timeout);
    read.Open(2, kReadModeUser, t0, 3s);
    read.OnRecord(code::kReadBlock, BlockPayload(image, 0), t0);
    read.OnRecord(code::kReadEnd, kEnd, t0);
    EXPECT_EQ(read.outcome(), TransferStatus::ChecksumError);
}

TEST(SlotReadMachine, SilenceEndsTheReadAndEachBlockStartsItAgain) {
    const ParameterImage image = Patterned();
    SlotReadMachine read;
    read.Open(1, kReadModeUser, t0, 3s);
    read.OnTime(t0 + 2999ms);
    EXPECT_TRUE(read.open());
    read.OnRecord(code::kReadBlock, BlockPayload(image, 0), t0 + 2s);
    // The 3 s run from the latest block: one arriving at 2 s moves the deadline from 3 s to 5 s.
    // The read is therefore still open at 4 s, and it ends at exactly 5 s, not just after it.
    EXPECT_EQ(read.deadline(), t0 + 5s);
    read.OnTime(t0 + 4s);
    EXPECT_TRUE(read.open());
    read.OnTime(t0 + 5s);
    EXPECT_FALSE(read.open());
    EXPECT_EQ(read.outcome(), TransferStatus::Timeout);
    // A late block of the read that timed out changes nothing.
    EXPECT_FALSE(read.OnRecord(code::kReadBlock, BlockPayload(image, 1), t0 + 6s));
    EXPECT_FALSE(read.OnRecord(code::kReadEnd, kEnd, t0 + 6s));
    EXPECT_EQ(read.outcome(), TransferStatus::Timeout);
}

TEST(SlotReadMachine, RecordsThatAreNoBlockOfTheImageAreIgnored) {
    SlotReadMachine read;
    read.Open(1, kReadModeUser, t0, 3s);
    const std::vector<std::vector<uint8_t>> junk = {
        {},                                       // no marker
        {code::kBlockMarker},                     // no block number
        {0x00, 0, 1, 2},                          // wrong marker
        {code::kBlockMarker, 29, 1, 2, 3, 4, 5},  // runs past the image's end
        {code::kBlockMarker, 200, 1},             // far past it
    };
    for (const auto& payload : junk)
        EXPECT_FALSE(read.OnRecord(code::kReadBlock, payload, t0 + 1s));
    // An acknowledgement does not belong to a read, so it is turned down and leaves the deadline
    // alone, like the junk blocks.
    EXPECT_FALSE(read.OnRecord(code::kAck, std::vector<uint8_t>{code::kAckValue}, t0 + 1s));
    EXPECT_EQ(read.deadline(), t0 + 3s) << "junk does not hold the read open";
    EXPECT_TRUE(read.open());
}

// A missing device counts as WriteFailed here, whereas the slot write reports the same send status
// as DeviceLost.
TEST(SlotReadMachine, ARequestThatDidNotGoOutEndsTheRead) {
    const std::vector<std::pair<SendStatus, TransferStatus>> cases = {
        {SendStatus::TooLarge, TransferStatus::TooLarge},
        {SendStatus::Failed, TransferStatus::WriteFailed},
        {SendStatus::NoDevice, TransferStatus::WriteFailed},
    };
    for (const auto& [sent, outcome] : cases) {
        SlotReadMachine read;
        read.Open(1, kReadModeUser, t0, 3s);
        read.Sent(sent);
        EXPECT_FALSE(read.open());
        EXPECT_EQ(read.outcome(), outcome);
    }
}

// --- Slot write ----------------------------------------------------------------------------

// Runs a write to its end: every record is written and, unless `acks` runs out, acknowledged.
struct WriteRun {
    std::vector<OutRecord> sent;
    SlotWriteMachine write;
    MaxVolumes volumes{40, 30};

    // Plays the part of the link and the device. The default of 1000 acknowledgements is more than
    // a write can use up; a smaller number makes the device fall silent after that many.
    void Run(const ParameterImage& image, std::size_t acks = 1000) {
        write.Start(image, 4, 1s);
        auto now = t0;
        while (const auto record = write.Next(volumes)) {
            sent.push_back(*record);
            // This call counts the record as awaiting an acknowledgement; Sent then reports how
            // the sending went and starts the wait. Sent alone does not add to the count.
            write.OnRecordWritten();
            write.Sent(SendStatus::Written, now);
            if (!write.waiting()) continue;
            if (acks == 0) {
                // The 1 s timeout runs from the time given to Sent, so one millisecond before it
                // the machine must still be waiting.
                write.OnTime(now + 999ms);
                EXPECT_TRUE(write.waiting()) << "not yet overdue";
                write.OnTime(now + 1s);
            } else {
                --acks;
                write.OnAck();
            }
            // Moving the clock between records gives each one its own start time for the timeout.
            now += 10ms;
        }
    }
};

TEST(SlotWriteMachine, SendsEveryBlockThenTheStoreCommand) {
    const ParameterImage image = Patterned();
    WriteRun run;
    run.Run(image);
    EXPECT_EQ(run.write.outcome(), TransferStatus::Ok);
    ASSERT_EQ(run.sent.size(), kBlockCount + 1);
    // Starts from zeros and is filled from the sent payloads, skipping marker and block number.
    // Comparing it with the image shows that the blocks together cover every byte that is not
    // zero.
    ParameterImage rebuilt{};
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        const OutRecord& r = run.sent[b];
        EXPECT_EQ(r.code, code::kWriteBlock);
        EXPECT_EQ(std::vector<uint8_t>(r.payload().begin(), r.payload().end()),
                  BlockPayload(image, b));
        std::copy(r.payload().begin() + 2, r.payload().end(),
                  rebuilt.bytes.begin() + static_cast<long>(BlockOffset(b)));
    }
    EXPECT_EQ(rebuilt, image);
    const OutRecord& store = run.sent.back();
    EXPECT_EQ(store.code, code::kStoreSlot);
    // The store command carries the slot given to Start, then the two volumes handed to Next.
    EXPECT_EQ(std::vector<uint8_t>(store.payload().begin(), store.payload().end()),
              (std::vector<uint8_t>{4, 40, 30}));
}

// The slot must not be stored from an incomplete transfer. With 5 acknowledgements the sixth block
// goes out and times out, so six records were sent. With one fewer than the number of blocks, the
// last block is sent but the store command is not.
TEST(SlotWriteMachine, AMissingAcknowledgementStopsBeforeTheStoreCommand) {
    for (std::size_t acks : {std::size_t(0), std::size_t(5), kBlockCount - 1}) {
        WriteRun run;
        run.Run(Patterned(), acks);
        EXPECT_EQ(run.write.outcome(), TransferStatus::Timeout) << acks;
        EXPECT_EQ(run.sent.size(), acks + 1);
        EXPECT_EQ(run.sent.back().code, code::kWriteBlock);
    }
}

// An acknowledgement does not say which record it answers, so the machine counts them. Two records
// are outstanding here, and the first acknowledgement may belong to either, so the wait ends at
// the second. Start clears the count, or the record written before it would demand a third.
TEST(SlotWriteMachine, WaitsForEveryRecordWrittenMeanwhile) {
    SlotWriteMachine write;
    write.OnRecordWritten();  // before the write: no longer counted
    write.Start(Patterned(), 1, 1s);
    write.OnRecordWritten();
    write.Sent(SendStatus::Written, t0);
    write.OnRecordWritten();  // another record went out during the wait
    write.OnAck();
    EXPECT_TRUE(write.waiting());
    write.OnAck();
    EXPECT_FALSE(write.waiting());
    // Next does not move on by itself: called twice without a Sent in between, it offers the same
    // block again.
    ASSERT_TRUE(write.Next({}).has_value());
    EXPECT_EQ(write.Next({})->bytes[1], 1) << "block 1 is next";
}

TEST(SlotWriteMachine, ARecordThatDidNotGoOutEndsTheWrite) {
    const std::vector<std::pair<SendStatus, TransferStatus>> cases = {
        {SendStatus::TooLarge, TransferStatus::TooLarge},
        {SendStatus::Failed, TransferStatus::WriteFailed},
        {SendStatus::NoDevice, TransferStatus::DeviceLost},
    };
    for (const auto& [sent, outcome] : cases) {
        SlotWriteMachine write;
        write.Start(Patterned(), 1, 1s);
        // OnRecordWritten is left out, since the record never went out and no acknowledgement is
        // due.
        write.Sent(sent, t0);
        EXPECT_FALSE(write.running());
        EXPECT_FALSE(write.Next({}).has_value());
        EXPECT_EQ(write.outcome(), outcome);
    }
    // Here the block did go out, and the device disappears during the wait. The write ends at once
    // instead of running into its timeout.
    SlotWriteMachine write;
    write.Start(Patterned(), 1, 1s);
    write.OnRecordWritten();
    write.Sent(SendStatus::Written, t0);
    write.OnDeviceLost();
    EXPECT_EQ(write.outcome(), TransferStatus::DeviceLost);
    EXPECT_FALSE(write.Next({}).has_value());
}

// --- Greeting ------------------------------------------------------------------------------

TEST(GreetingMachine, RequestAndReplies) {
    GreetingMachine greeting;
    const OutRecord request = greeting.Request();
    EXPECT_EQ(request.code, code::kGreeting);
    EXPECT_EQ(request.size, 1u);
    EXPECT_EQ(request.bytes[0], code::kGreetingValue);
    // -1 stands for no version received yet; a real version is one byte, so it cannot be mistaken
    // for it.
    EXPECT_EQ(greeting.version(), -1);

    // The first two bytes are the volumes and further bytes are ignored. A single byte is too
    // short and yields no volumes at all, not a half-filled pair.
    const uint8_t mv[] = {12, 34, 99};
    EXPECT_EQ(greeting.OnRecord(code::kMaxVolumesReply, mv).maxVolumes, (MaxVolumes{12, 34}));
    const uint8_t shortMv[] = {12};
    EXPECT_FALSE(greeting.OnRecord(code::kMaxVolumesReply, shortMv).maxVolumes);
    EXPECT_FALSE(greeting.OnRecord(code::kVersionReply, {}).versionChanged);
}

// Version 31 is the accepted one. The first 32 is told; the repeat and 255 are not. Going back to
// 31 does not rearm the message, so the following 40 stays silent too, until a new connection lets
// the next 40 be told.
TEST(GreetingMachine, AMismatchIsToldOncePerConnection) {
    struct Step {
        int version;  // -1: a new connection
        bool ok, tell;
    };
    const std::vector<Step> steps = {
        {31, true, false}, {32, false, true},  {32, false, false}, {255, false, false},
        {31, true, false}, {40, false, false}, {-1, false, false}, {40, false, true},
    };
    GreetingMachine greeting;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.version < 0) {
            // A new connection brings no record, so the step's other two fields are not looked at.
            greeting.OnConnected();
            continue;
        }
        const uint8_t payload[] = {static_cast<uint8_t>(s.version)};
        const auto reply = greeting.OnRecord(code::kVersionReply, payload);
        // Set for each version reply, even one that repeats the version before it.
        EXPECT_TRUE(reply.versionChanged) << i;
        EXPECT_EQ(greeting.versionOk(), s.ok) << i;
        EXPECT_EQ(reply.tellMismatch, s.tell) << i;
        EXPECT_EQ(greeting.version(), s.version) << i;
    }
}

}  // namespace
}  // namespace kdsp
