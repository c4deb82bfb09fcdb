// The device side of the protocol as the virtual processor speaks it, its fault list and its
// state file.
#include "device/virtual_processor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "device/bus_setup.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "link_test_support.h"
#include "protocol/command_codes.h"
#include "protocol/record_codec.h"
#include "tests/support/file_size_limit.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;

std::vector<VirtualProcessor::Reply> Send(VirtualProcessor& vp, uint8_t code,
                                          std::vector<uint8_t> payload) {
    // Goes straight to the processor, with no bus or event loop in between, so the replies are
    // complete on return. A payload the record cannot take fails the test at Build.
    OutputRecord record;
    EXPECT_TRUE(record.Build(code, payload));
    return vp.HandleOutputReport(record.report(65));
}

// Codes of the replies, in order.
std::vector<uint8_t> Codes(const std::vector<VirtualProcessor::Reply>& replies) {
    std::vector<uint8_t> codes;
    for (const auto& reply : replies) {
        // The callback runs for each record found, so a report with several records adds several
        // codes. The flood test uses one index for codes and replies alike, which holds as long as
        // each reply carries one record.
        ParseInputReport(reply.report, [&](const ParsedRecord& r) {
            EXPECT_TRUE(r.valid);
            codes.push_back(r.code);
        });
    }
    return codes;
}

std::vector<uint8_t> PayloadOf(const VirtualProcessor::Reply& reply) {
    std::vector<uint8_t> payload;
    // With several records in the report the last one's payload remains; with none the result
    // stays empty.
    ParseInputReport(reply.report, [&](const ParsedRecord& r) {
        payload.assign(r.payload().begin(), r.payload().end());
    });
    return payload;
}

TEST(VirtualProcessor, AcknowledgesEveryRecordAndAnswersTheGreeting) {
    VirtualState state = VirtualState::Fresh();
    // Two different values, so that a reply with the volumes swapped would be caught: 50 has to
    // come first, 45 second.
    state.maxVolumes = {50, 45};
    VirtualProcessor vp(SimFaults{.version = 21}, state);
    const auto replies = Send(vp, code::kGreeting, {0});
    EXPECT_THAT(Codes(replies),
                ElementsAre(code::kAck, code::kVersionReply, code::kMaxVolumesReply));
    EXPECT_EQ(PayloadOf(replies[1]), std::vector<uint8_t>{21});
    EXPECT_EQ(PayloadOf(replies[2])[0], 50);
    EXPECT_EQ(PayloadOf(replies[2])[1], 45);
    EXPECT_THAT(Codes(Send(vp, code::kEchoLevel, {3})), ElementsAre(code::kAck));
    EXPECT_THAT(Codes(Send(vp, 0x55, {})), ElementsAre(code::kAck));
    // Every reply fits the processor's 64-byte input reports.
    for (const auto& reply : Send(vp, code::kReadSlot, {0, 3})) {
        EXPECT_EQ(reply.report.size(), kInputReportSize);
    }
}

// The fault "flood": a burst of unsolicited replies of one code after the greeting's answers.
TEST(VirtualProcessor, FloodFollowsEveryGreeting) {
    struct Case {
        // An int, so that the trace prints a number; a uint8_t would be printed as a character.
        int code;
        std::vector<uint8_t> firstPayload;
    };
    const std::vector<Case> cases = {
        {code::kVersionReply, {40}},
        {code::kReadEnd, {code::kBlockMarker}},
        {208, {code::kBlockMarker}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VirtualProcessor vp(SimFaults{.version = 40, .flood = 5, .floodCode = c.code});
        // The second greeting shows that the flood is not used up by the first.
        for (int greeting = 0; greeting < 2; ++greeting) {
            const auto replies = Send(vp, code::kGreeting, {0});
            // The acknowledgement, version and maximum volumes come first, so the burst starts at
            // index 3.
            ASSERT_EQ(replies.size(), 3u + 5u);
            for (std::size_t i = 3; i < replies.size(); ++i) {
                EXPECT_EQ(Codes(replies)[i], c.code);
                EXPECT_EQ(PayloadOf(replies[i]), c.firstPayload);
            }
        }
        // Other commands set off no burst.
        EXPECT_THAT(Codes(Send(vp, code::kEchoLevel, {3})), ElementsAre(code::kAck));
    }
    // Blocks go round the image's thirty, carrying the current settings.
    VirtualProcessor vp(SimFaults{.flood = 31, .floodCode = code::kReadBlock});
    const auto replies = Send(vp, code::kGreeting, {0});
    // One more than the thirty blocks, so the last reply shows the count going round to block 0.
    ASSERT_EQ(replies.size(), 3u + 31u);
    const std::vector<uint8_t> block0 = PayloadOf(replies[3]);
    // Two leading bytes, the second being the block number, then 24 bytes of the image.
    ASSERT_EQ(block0.size(), 2u + 24u);
    EXPECT_EQ(block0[1], 0);
    EXPECT_TRUE(std::equal(block0.begin() + 2, block0.end(), vp.state().current.bytes.begin()));
    // Blocks 0 to 28 carry 29 × 24 = 696 bytes, which leaves 4 of the image's 700 for block 29.
    EXPECT_EQ(PayloadOf(replies[3 + 29]).size(), 2u + 4u);
    EXPECT_EQ(PayloadOf(replies[3 + 30]), block0);
}

TEST(VirtualProcessor, NewProcessorHoldsTheStampedDefaultEverywhere) {
    const VirtualState state = VirtualState::Fresh();
    ParameterImage stamped = DefaultImage();
    // Without the stamp the comparison would be with the bare default, whereas a new processor
    // holds images as a transfer leaves them, with a checksum that ChecksumValid accepts.
    StampForTransfer(stamped);
    for (const ParameterImage& slot : state.slotImages) EXPECT_EQ(slot, stamped);
    EXPECT_EQ(state.current, stamped);
    EXPECT_TRUE(ChecksumValid(state.current));
    EXPECT_EQ(state.maxVolumes, MaxVolumes{});
}

TEST(VirtualProcessor, ParameterCommandsLandInTheCurrentSettings) {
    struct Case {
        uint8_t code;
        std::vector<uint8_t> payload;
        // Where the expected bytes begin. It has no effect in the cases that expect no change,
        // since nothing is copied there.
        std::size_t offset;
        std::vector<uint8_t> expected;  // empty: nothing changes
    };
    // Leading selector bytes choose the place and are not stored: kMixPair with 3 goes to
    // MixSurroundMusic, kDelay with 0 and 1 to DelayMainR. The remaining bytes are copied in the
    // order they arrive. The refused cases sit just past the accepted ones: band 48 after 47, mix
    // pair 8 after 7.
    const std::vector<Case> cases = {
        {code::kMaxVolumeMusic, {0x85}, offset::MaxVolumeMusic, {0x85}},
        {code::kMusicInput, {4}, offset::MusicInput, {4}},
        {code::kOutputSwitches, {0x3F}, offset::OutputSwitches, {0x3F}},
        {code::kEchoDelay, {0x2C, 0x01}, offset::EchoDelay, {0x2C, 0x01}},
        {code::kReverbPreDelay, {0x64, 0x00}, offset::ReverbPreDelay, {0x64, 0x00}},
        {code::kMixPair, {3, 1, 2}, offset::MixSurroundMusic, {1, 2}},
        {code::kMixPair, {7, 3, 4}, offset::MixSurroundEcho, {3, 4}},
        {code::kMixPair, {2, 5, 6}, offset::MixSubMusic, {5, 6}},
        {code::kDelay, {3, 0, 0x10, 0x27, 0, 0}, offset::DelaySub, {0x10, 0x27, 0, 0}},
        {code::kDelay, {0, 1, 1, 2, 3, 4}, offset::DelayMainR, {1, 2, 3, 4}},
        {code::kEqBand, {47, 1, 2, 3, 4, 5, 6, 7, 8}, BandOffset(47), {1, 2, 3, 4, 5, 6, 7, 8}},
        {code::kCompressor,
         {4, 1, 2, 3, 4, 5, 6, 7, 8},
         CompressorOffset(4),
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {code::kFilter, {10, 1, 2, 3, 4, 5, 6}, FilterOffset(10), {1, 2, 3, 4, 5, 6}},
        // Out of range or of the wrong length: ignored.
        {code::kEqBand, {48, 1, 2, 3, 4, 5, 6, 7, 8}, offset::MicHpf, {}},
        {code::kMixPair, {8, 1, 2}, offset::MicEq, {}},
        {code::kDelay, {4, 2, 1, 2, 3, 4}, offset::EchoLevel, {}},
        {code::kEchoLevel, {1, 2}, offset::EchoLevel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << int(c.code) << " first " << int(c.payload[0]));
        // A new processor for each case, so no earlier command can hide or cause a change.
        VirtualProcessor vp;
        const ParameterImage before = vp.state().current;
        Send(vp, c.code, c.payload);
        // The expected image is the old one plus the payload at its offset. Comparing whole images
        // also catches a command that writes anywhere else.
        ParameterImage expected = before;
        std::copy(c.expected.begin(), c.expected.end(),
                  expected.bytes.begin() + static_cast<long>(c.offset));
        // Has to follow the copy, because the checksum covers the changed bytes. For an ignored
        // command it gives the value already there, since the old image was stamped.
        WriteU16(expected, offset::Checksum, ImageChecksum(expected));
        EXPECT_EQ(vp.state().current, expected);
    }
    VirtualProcessor vp;
    // These settings are kept outside the image, so they are checked as fields of the state. The
    // byte is read as signed: 0xF9 is 249, and 249 - 256 = -7.
    Send(vp, code::kEchoDelayLR, {0xF9});
    Send(vp, code::kEchoPreDelayLR, {12});
    Send(vp, code::kMusicMaxVol, {60});
    Send(vp, code::kMicMaxVol, {7});
    EXPECT_EQ(vp.state().echoDelayLR, -7);
    EXPECT_EQ(vp.state().echoPreDelayLR, 12);
    EXPECT_EQ(vp.state().maxVolumes, (MaxVolumes{60, 7}));
}

TEST(VirtualProcessor, StoresWrittenImagesButNeverTheFactoryPreset) {
    VirtualProcessor vp;
    const VirtualState before = vp.state();
    for (uint8_t block = 0; block < 30; ++block) {
        std::vector<uint8_t> payload{code::kBlockMarker, block};
        // Keeps the two leading bytes and fills the rest with the block number plus one: 24 data
        // bytes for blocks 0 to 28, and 4 for block 29. The image therefore begins with 1 and
        // ends, at byte 699, with 30.
        payload.resize(2 + (block < 29 ? 24 : 4), static_cast<uint8_t>(block + 1));
        Send(vp, code::kWriteBlock, payload);
    }
    Send(vp, code::kStoreSlot, {kSlotFactory, 1, 2});
    // Neither the thirty blocks nor the refused store may leave a trace, and that includes the
    // volumes 1 and 2 sent along with it. Written blocks therefore wait outside the state until a
    // store takes them.
    EXPECT_EQ(vp.state(), before);
    // Uses the blocks sent before, without sending them again: the refused store did not discard
    // them. The two bytes after the slot become the maximum volumes.
    Send(vp, code::kStoreSlot, {kSlotCurrent, 3, 4});
    EXPECT_EQ(vp.state().current.bytes[0], 1);
    EXPECT_EQ(vp.state().current.bytes[699], 30);
    EXPECT_EQ(vp.state().maxVolumes, (MaxVolumes{3, 4}));
    // Storing to the current settings must not spill into a numbered slot.
    EXPECT_EQ(vp.state().slotImages, before.slotImages);
    // An unknown slot reads as an end record without the marker.
    const auto replies = Send(vp, code::kReadSlot, {77, 3});
    EXPECT_THAT(Codes(replies), ElementsAre(code::kAck, code::kReadEnd));
    EXPECT_EQ(PayloadOf(replies[1]), std::vector<uint8_t>{0});
}

TEST(SimFaults, ParsesTheFaultList) {
    std::string error;
    // A blank after a comma is accepted. The entry write-only stands without a value, and giving
    // it one is refused further down.
    auto faults = ParseSimFaults(
        "version=40, drop-ack=5,late-ack=3,late-ack-ms=900,corrupt-block=4,bad-record=2,"
        "missing-block=7,stall-block=10,empty-slot=3,remove-after=12,rearrive-ms=200,"
        "report-length=64,write-only,latency-ms=2,flood=100,flood-code=207",
        &error);
    ASSERT_TRUE(faults) << error;
    const SimFaults expected{.version = 40,
                             .dropAck = 5,
                             .lateAck = 3,
                             .lateAckMs = 900,
                             .corruptBlock = 4,
                             .badRecordBlock = 2,
                             .missingBlock = 7,
                             .stallBlock = 10,
                             .emptySlot = 3,
                             .removeAfter = 12,
                             .rearriveMs = 200,
                             .reportLength = 64,
                             .writeOnly = true,
                             .latencyMs = 2,
                             .flood = 100,
                             .floodCode = 207};
    EXPECT_EQ(*faults, expected);
    EXPECT_EQ(ParseSimFaults(""), SimFaults{});
    // Covers an unknown name, a value that is no number, a missing value, a number with a letter
    // after it, and a value where none belongs.
    for (const char* bad : {"bogus=1", "version=abc", "version=", "version=4x", "write-only=1"}) {
        EXPECT_FALSE(ParseSimFaults(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

QByteArray ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        test::App();
        ASSERT_TRUE(dir.isValid());
        // Only the name is set here; the file does not exist until a test creates it. The folder
        // is new for each test and is removed with the fixture.
        path = dir.filePath("sim.json").toStdString();
    }
    QTemporaryDir dir;
    std::string path;
};

TEST_F(StateFile, SavesAndLoadsEverything) {
    VirtualState state = VirtualState::Fresh();
    // Changed without stamping again: loading has to return the bytes as they were saved, not
    // repair or reject them.
    state.slotImages[4].bytes[410] = 0xAB;
    state.current.bytes[3] = 0x11;
    state.maxVolumes = {12, 34};
    // A negative value, to show that the sign survives the file.
    state.echoDelayLR = -99;
    state.echoPreDelayLR = 99;
    std::string error;
    ASSERT_TRUE(SaveVirtualState(path, state, &error)) << error;
    VirtualState loaded;
    ASSERT_TRUE(LoadVirtualState(path, loaded, &error)) << error;
    EXPECT_EQ(loaded, state);

    VirtualState missing;
    // A missing file is no error but a first run, which starts from a fresh processor.
    ASSERT_TRUE(LoadVirtualState(path + ".none", missing, &error));
    EXPECT_EQ(missing, VirtualState::Fresh());
}

TEST_F(StateFile, FileThatIsNotAStateIsRefusedAndNotTouched) {
    // Text that is no JSON, an object of another format, and JSON that is no object at all.
    for (const char* text : {"not json", "{\"format\":\"other\"}", "[]"}) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        VirtualState state = VirtualState::Fresh();
        // Values unlike the fresh ones, so a failed load that reset the state would be noticed.
        state.maxVolumes = {1, 2};
        const VirtualState before = state;
        std::string error;
        EXPECT_FALSE(LoadVirtualState(path, state, &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(state, before);
        // No bus may come into being here, because it could later save its own state over a file
        // that is not ours.
        EXPECT_EQ(VirtualBus::WithStateFile(path, {}, &error), nullptr);
    }
    // A saved file with one slot cut short is refused as well.
    ASSERT_TRUE(SaveVirtualState(path, VirtualState::Fresh(), nullptr));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Takes two characters out of a slot's data and leaves the JSON around them intact, so the
    // refusal comes from the length and not from the syntax.
    text.replace(text.indexOf("f1"), 2, "");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    VirtualState state;
    EXPECT_FALSE(LoadVirtualState(path, state, nullptr));
}

// A save the disk cuts short (here a file-size limit) says so and keeps the old state file.
TEST_F(StateFile, ASaveCutShortKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(SaveVirtualState(path, VirtualState::Fresh(), nullptr));
    const QByteArray before = ReadFile(path);
    VirtualState changed = VirtualState::Fresh();
    changed.maxVolumes = {1, 2};
    // One image alone has 700 bytes, so a state with several slots cannot fit within 1000 and the
    // write has to break off partway.
    EXPECT_TRUE(test::UnderFileSizeLimit(1000, [&] {
        std::string error;
        return !SaveVirtualState(path, changed, &error) && error == "cannot write " + path;
    }));
    EXPECT_EQ(ReadFile(path), before);
    // Hidden files are counted too, so a half-written temporary file left in the folder would fail
    // the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// --simulate=FIFO must not wait for a writer: the state is refused at once.
TEST_F(StateFile, AFifoIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer opens it, so a load that did not
    // look at the file type first would hang here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    VirtualState state;
    std::string error;
    EXPECT_FALSE(LoadVirtualState(path, state, &error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(VirtualBus::WithStateFile(path, {}, &error), nullptr);
}

TEST_F(StateFile, SeparateRunsMeetTheSameDevice) {
    ParameterImage written = DefaultImage();
    written.bytes[offset::EchoLevel] = 77;
    {
        // The scope ends the first run before the second opens the file. Within it the link is
        // declared after the bus it refers to, so it is destroyed first.
        std::string error;
        auto bus = VirtualBus::WithStateFile(path, {}, &error);
        ASSERT_NE(bus, nullptr) << error;
        ParameterImage live = written;
        // These are not written to the file directly: they travel with the store and come back in
        // the last check of this test.
        MaxVolumes volumes{30, 31};
        test::RecordedNotices notices;
        DeviceLink link(*bus, live, volumes, notices);
        link.SetTransferGateOpen(true);
        link.OnDeviceChange();
        ASSERT_TRUE(link.WriteSlot(7));
        // Taken after the write, so that the comparison uses the image as the link left it,
        // including whatever the write changed in it.
        written = live;
        // Saved as soon as the slot is stored, not only at the end of the run.
        ASSERT_TRUE(test::PumpUntil([&] {
            // Loaded anew each time the condition is tried, since only the file itself can show
            // that the save has happened.
            VirtualState onDisk;
            return LoadVirtualState(path, onDisk, nullptr) && onDisk.slotImages[7] == written;
        }));
    }
    std::string error;
    auto bus = VirtualBus::WithStateFile(path, {}, &error);
    ASSERT_NE(bus, nullptr) << error;
    // Starts from the default, whose echo level was not set to 77, so a match below has to come
    // from the read.
    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    test::RecordedNotices notices;
    DeviceLink link(*bus, live, volumes, notices);
    link.SetTransferGateOpen(true);
    link.OnDeviceChange();
    ASSERT_TRUE(link.ReadSlotAndWait(7, kReadModeUser).ok());
    EXPECT_EQ(live, written);
    EXPECT_EQ(bus->State().maxVolumes, (MaxVolumes{30, 31}));
}

// One run of a program over the state file: a link on its own bus.
struct SharingRun {
    // The file must be missing or hold a valid state: the bus is dereferenced at once, and
    // WithStateFile returns null for a file it refuses.
    explicit SharingRun(const std::string& file)
        : path(file),
          bus(VirtualBus::WithStateFile(file, {}, nullptr)),
          link(*bus, live, volumes, notices) {
        link.SetTransferGateOpen(true);
        link.OnDeviceChange();
    }
    // Starts from the default image each time, so runs differ in the echo level they store. True
    // means the slot was found in the file, not merely that the write was accepted.
    bool Store(uint8_t slot, uint8_t echoLevel) {
        live = DefaultImage();
        live.bytes[offset::EchoLevel] = echoLevel;
        // Until the save after the store is on disk.
        return link.WriteSlot(slot) && test::PumpUntil([&] {
                   VirtualState onDisk;
                   return LoadVirtualState(path, onDisk, nullptr) &&
                          onDisk.slotImages[slot] == live;
               });
    }
    std::string path;
    std::unique_ptr<VirtualBus> bus;
    ParameterImage live = DefaultImage();
    MaxVolumes volumes;
    test::RecordedNotices notices;
    // Stays last: it is built from the bus, image, volumes and notices above, and has to be
    // destroyed before them.
    DeviceLink link;
};

// Two programs simulating one processor on one state file (two kdsp runs, or kdsp beside
// the editor): each keeps the other's stores, and a run that only read saves nothing at its
// end, so it never puts its stale copy over the other's work.
TEST_F(StateFile, ProgramsSharingTheFileKeepEachOthersStores) {
    ASSERT_TRUE(SaveVirtualState(path, VirtualState::Fresh(), nullptr));
    // All three runs open the file before anything is stored, so each begins with a copy that the
    // later stores make out of date.
    auto reader = std::make_unique<SharingRun>(path);
    auto first = std::make_unique<SharingRun>(path);
    auto second = std::make_unique<SharingRun>(path);
    ASSERT_TRUE(first->Store(3, 33));
    ASSERT_TRUE(second->Store(5, 55));
    // The later save took the earlier one's slot in, on disk and in its own processor.
    EXPECT_EQ(second->bus->State().slotImages[3].bytes[offset::EchoLevel], 33);
    // Loads no other slot, so this run has changed nothing and must not save when it ends.
    ASSERT_TRUE(reader->link.ReadSlotAndWait(2, kReadModeUser).ok());
    first.reset();
    // Ends after both stores are on disk, when a save of its old copy would wipe out slots 3 and
    // 5.
    reader.reset();
    second.reset();

    VirtualState onDisk;
    ASSERT_TRUE(LoadVirtualState(path, onDisk, nullptr));
    EXPECT_EQ(onDisk.slotImages[3].bytes[offset::EchoLevel], 33);
    EXPECT_EQ(onDisk.slotImages[5].bytes[offset::EchoLevel], 55);
    EXPECT_EQ(onDisk.slotImages[2], VirtualState::Fresh().slotImages[2]);
}

// A run that changed nothing leaves the file byte for byte; one whose state cannot be saved
// says why.
TEST_F(StateFile, OnlyAChangedStateIsSavedAndAFailedSaveIsTold) {
    ASSERT_TRUE(SaveVirtualState(path, VirtualState::Fresh(), nullptr));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n\n");  // a save would rewrite the file without these
    file.close();
    // Includes the added line ends, which the loader has to accept as harmless space after the
    // JSON.
    const QByteArray before = ReadFile(path);
    {
        SharingRun reader(path);
        ASSERT_TRUE(reader.link.ReadSlotAndWait(1, kReadModeUser).ok());
        // An empty text means that finishing met no error.
        EXPECT_EQ(FinishBus(*reader.bus), "");
    }
    EXPECT_EQ(ReadFile(path), before);

    EXPECT_TRUE(test::UnderFileSizeLimit(1000, [&] {
        SharingRun writer(path);
        writer.live.bytes[offset::EchoLevel] = 44;
        // The write to the slot succeeds even though the state cannot be saved; the disk error
        // comes to light only when the bus is finished.
        const bool stored = writer.link.WriteSlot(4);
        const std::string error = FinishBus(*writer.bus);  // handles the store, then saves
        // Compares only the beginning, so the message may go on after the path with more detail.
        return stored && error.find("cannot write " + path) == 0;
    }));
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(StateFile, StoreWrittenJustBeforeTheRunEndsIsKept) {
    // The command-line tool ends right after a write; the store command is still queued.
    ParameterImage written = DefaultImage();
    written.bytes[offset::ReverbLevel] = 9;
    {
        auto bus = VirtualBus::WithStateFile(path, SimFaults{.latencyMs = 1}, nullptr);
        ASSERT_NE(bus, nullptr);
        MaxVolumes volumes;
        test::RecordedNotices notices;
        // The link works directly on written, so whatever the write changes in the image is
        // already there for the comparison at the end.
        DeviceLink link(*bus, written, volumes, notices);
        link.SetTransferGateOpen(true);
        link.OnDeviceChange();
        // Nothing pumps events after this, so the store can reach the file only through what
        // happens when the link and then the bus are destroyed at the end of the scope.
        ASSERT_TRUE(link.WriteSlot(0));
    }
    VirtualState onDisk;
    // A missing file would load as a fresh state and pass here, so it is the slot comparison below
    // that proves the save.
    ASSERT_TRUE(LoadVirtualState(path, onDisk, nullptr));
    EXPECT_EQ(onDisk.slotImages[0], written);
}

}  // namespace
}  // namespace kdsp
