// The device commands end to end: the kdsp program against the simulated processor, its
// state kept in a file between runs as a real device keeps its slots between connections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"
#include "files/group_file.h"
#include "tests/support/file_size_limit.h"

namespace kdsp::cli::clitest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// The name is relative and each run starts in the scratch folder, so every test gets its own state
// file, found again as path("device.state").
constexpr const char* kState = "--simulate=device.state";

// An image no slot of a new processor holds; n tells them apart.
ParameterImage Variant(int n) {
    // Three bytes far apart in meaning carry n: Variant(1) holds 11, 21 and 0xA1 there. The
    // reserved byte shows that a transfer also keeps bytes without a setting behind them.
    ParameterImage image = DefaultImage();
    image.bytes[offset::MixMainMusic] = static_cast<uint8_t>(10 + n);
    image.bytes[offset::EchoLevel] = static_cast<uint8_t>(20 + n);
    image.bytes[offset::Reserved9] = static_cast<uint8_t>(0xA0 + n);
    return image;
}

// Takes a copy, so the caller's image stays unstamped. The result is what a slot is expected to
// give back after the unstamped image was written to it.
ParameterImage Stamped(ParameterImage image) {
    StampForTransfer(image);
    return image;
}

// Faults of the simulated processor for one run.
class ScopedFaults {
  public:
    // The variable is inherited by every kdsp started while the object lives, including those
    // behind Store and ReadBack. Set up slots before creating it, and end its scope before reading
    // back.
    explicit ScopedFaults(const std::string& faults) {
        setenv("KDSP_SIM_FAULTS", faults.c_str(), 1);
    }
    ~ScopedFaults() { unsetenv("KDSP_SIM_FAULTS"); }
};

// GoogleTest builds a new fixture for each test, so no slot contents or files carry over from one
// test to the next.
class DeviceCommands : public ::testing::Test {
  protected:
    // File names in the arguments can be relative, since the run takes place in the scratch
    // folder; the test's own file access has to go through path().
    RunResult Run(std::vector<std::string> args) { return RunKdsp(args, scratch.dir()); }
    fs::path path(const std::string& name) const { return scratch.path(name); }
    // Puts an image into a slot through the tool itself.
    void Store(const ParameterImage& image, const std::string& slot) {
        WritePreset(path("store.aex"), image);
        const RunResult r = Run({kState, "write", "store.aex", slot});
        // A failed ASSERT leaves only this helper, not the test that called it, which goes on with
        // the slot as it was.
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // EXPECT is used because ASSERT needs a function returning void. After a failed read, back.aex
    // may still hold the image of an earlier call, but the test has failed by then.
    ParameterImage ReadBack(const std::string& slot) {
        const RunResult r = Run({kState, "read", slot, "back.aex"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadPresetImage(path("back.aex"));
    }
    // The payload of the last store record (226) in a trace: slot, MusicMaxVol, MicMaxVol.
    std::string StorePayload(const std::string& trace) {
        std::ifstream in(path(trace));
        std::string found;
        for (std::string line; std::getline(in, line);) {
            // E2 is 226 in hex. The marker is 7 characters long and the three payload bytes take 6
            // hex digits, so ":E20003023737" gives "023737". Later matches replace earlier ones,
            // and a trace without a store gives an empty string.
            const auto at = line.find(":E20003");
            if (at != std::string::npos) found = line.substr(at + 7, 6);
        }
        return found;
    }
    ScratchDir scratch;
};

TEST_F(DeviceCommands, WriteThenReadGivesTheImageBackWithItsStamp) {
    WritePreset(path("a.aex"), Variant(1));
    const RunResult write = Run({kState, "write", "a.aex", "3"});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_THAT(write.err, IsEmpty());
    // The stamp belongs to the transferred copy, so the same file can be written again without
    // having changed on disk.
    EXPECT_EQ(ReadPresetImage(path("a.aex")), Variant(1)) << "the file itself is not stamped";

    const RunResult read = Run({kState, "read", "3", "b.aex"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // The slot returns the stamped image, so comparing with plain Variant(1) would be the wrong
    // expectation here.
    EXPECT_EQ(ReadPresetImage(path("b.aex")), Stamped(Variant(1)));
    EXPECT_EQ(ReadAll(path("b.aex")).size(), kPresetFileSize);
}

TEST_F(DeviceCommands, SlotNamesAndNumbersMeetTheSameSlots) {
    struct Case {
        std::string writeAs;
        std::string readAs;
        int n;
    };
    // Each pair writes under one form and reads under the other: startup is 0, karaoke is 7 and
    // DISCO, in capitals, is 8. The different n of each row shows which write ended up where.
    const std::vector<Case> cases = {
        {"startup", "0", 1}, {"7", "karaoke", 2}, {"DISCO", "8", 3}, {"current", "current", 4}};
    // All four writes come before the first read, so two names that wrongly met in one slot would
    // overwrite each other and fail the comparison.
    for (const Case& c : cases) Store(Variant(c.n), c.writeAs);
    for (const Case& c : cases) {
        EXPECT_EQ(ReadBack(c.readAs), Stamped(Variant(c.n))) << c.writeAs << " / " << c.readAs;
    }
    // The factory preset can be read, and no write reached it.
    EXPECT_EQ(ReadBack("factory"), ReadBack("9"));
    EXPECT_NE(ReadBack("factory"), Stamped(Variant(1)));
}

TEST_F(DeviceCommands, MaxVolumesAreTheDevicesUnlessGiven) {
    WritePreset(path("a.aex"), Variant(1));
    // A new processor reports 55 and 55 (0x37).
    ASSERT_EQ(Run({kState, "--trace", "t1.log", "write", "a.aex", "2"}).exitCode, 0);
    // Slot 02, then 0x37 twice: without options the values the device reported are sent back to
    // it.
    EXPECT_EQ(StorePayload("t1.log"), "023737");
    ASSERT_EQ(Run({kState, "--trace", "t2.log", "write", "a.aex", "2", "--music-max", "40",
                   "--mic-max", "0"})
                  .exitCode,
              0);
    // 40 is 0x28. The 0 for the microphone has to arrive as 00, which shows that a given zero is
    // not taken for an option left out.
    EXPECT_EQ(StorePayload("t2.log"), "022800");
    // The device keeps what the last store gave it and reports that from now on.
    ASSERT_EQ(Run({kState, "--trace", "t3.log", "write", "a.aex", "current"}).exitCode, 0);
    // F0 is 240, the number behind "current". The volumes 28 and 00 come from the second run and
    // reach this one through the state file.
    EXPECT_EQ(StorePayload("t3.log"), "F02800");
}

TEST_F(DeviceCommands, ReadsAskWithTheModeTheEditorUses) {
    // The current settings as at connection (mode 0), a slot as the user picks it (mode 3).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"current", ":E00002F000"}, {"3", ":E000020303"}, {"factory", ":E000020903"}};
    for (const auto& [slot, request] : cases) {
        ASSERT_EQ(Run({kState, "--trace", "t.log", "read", slot, "b.aex"}).exitCode, 0) << slot;
        std::ifstream in(path("t.log"));
        const std::string trace{std::istreambuf_iterator<char>(in), {}};
        EXPECT_THAT(trace, HasSubstr(request)) << slot;
    }
}

TEST_F(DeviceCommands, RefusedCommandsTouchNeitherFilesNorDevice) {
    WritePreset(path("a.aex"), Variant(1));
    WritePreset(path("keep.aex"), Variant(2));
    WriteAll(path("bad.aex"), {1, 2, 3});
    Store(Variant(5), "4");  // creates the state file
    // The snapshots are taken after Store, which changes the state file itself; everything up to
    // the comparison below has to leave these bytes alone.
    const auto stateBefore = ReadAll(path("device.state"));
    const auto keepBefore = ReadAll(path("keep.aex"));
    // Slot 9 can be read but not written, and 10 is past the last slot. "3x" must not pass as 3
    // just because it starts with a digit. The reads aim at the existing keep.aex, so a file
    // opened too early would show as changed.
    const std::vector<std::vector<std::string>> refused = {
        {"write", "a.aex", "9"},
        {"write", "a.aex", "factory"},
        {"write", "a.aex", "10"},
        {"write", "a.aex", "-1"},
        {"write", "a.aex", "3x"},
        {"write", "a.aex", "3", "--music-max", "61"},
        {"write", "a.aex", "3", "--mic-max", "-1"},
        {"write", "missing.aex", "3"},
        {"write", "bad.aex", "3"},
        {"read", "10", "keep.aex"},
        {"read", "240", "keep.aex"},  // "current", not its number
        {"read", "", "keep.aex"},
        {"read", "4", "no-folder/x.aex"},
        {"read-all", "no-folder"},
        {"read-all", "keep.aex"},
        {"write-all", "missing.set"},
        {"read", "4"},
    };
    // args is a copy, because the simulator option is put in front. The command is then args[1]
    // and its first operand args[2], so each row needs at least two entries.
    for (std::vector<std::string> args : refused) {
        args.insert(args.begin(), kState);
        const RunResult r = Run(args);
        // Status 2 stands for a request refused over its arguments or files; failures of the
        // device itself give 1 in the tests below.
        EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args[2];
        EXPECT_THAT(r.errLines(), SizeIs(1)) << args[1] << " " << args[2];
    }
    EXPECT_EQ(ReadAll(path("device.state")), stateBefore);
    EXPECT_EQ(ReadAll(path("keep.aex")), keepBefore);
    EXPECT_FALSE(fs::exists(path("no-folder")));
    // Equal bytes show that the state was not rewritten; this read shows that the slot in it can
    // still be used.
    EXPECT_EQ(ReadBack("4"), Stamped(Variant(5)));
}

// One row of the table below: the fault setting, the command without its simulator option, and a
// part of the error line it has to cause.
struct FaultCase {
    const char* faults;
    std::vector<std::string> command;
    const char* message;
};

TEST_F(DeviceCommands, DeviceFaultsEndWithTheirMessageAndNoHalfWrittenFile) {
    // Stored while no fault is set, so slot 3 has known contents that the failing writes must
    // leave in place.
    Store(Variant(7), "3");
    WritePreset(path("a.aex"), Variant(8));
    WritePreset(path("old.aex"), Variant(9));
    const auto oldBefore = ReadAll(path("old.aex"));
    // Reads aim at old.aex to show that an existing file survives, or at new.aex to show that none
    // is left behind. The write faults count records, with the greeting as 1 and the blocks from
    // 2: drop-ack=6 hits block 4, counted from 0, so the transfer breaks off before its store
    // record.
    const std::vector<FaultCase> cases = {
        {"stall-block=5", {"read", "3", "old.aex"}, "Read timeout!"},
        {"corrupt-block=4", {"read", "3", "old.aex"}, "Empty or checksum error record!"},
        {"missing-block=2", {"read", "3", "new.aex"}, "Empty or checksum error record!"},
        {"empty-slot=3", {"read", "3", "new.aex"}, "Empty or checksum error record!"},
        {"write-only", {"read", "3", "new.aex"}, "Read timeout!"},
        {"drop-ack=6", {"write", "a.aex", "3"}, "Device not responding!"},
        {"remove-after=8", {"write", "a.aex", "3"}, "Device disconnected during transfer!"},
        {"report-length=64", {"write", "a.aex", "3"}, "Size too large"},
    };
    for (const FaultCase& c : cases) {
        std::vector<std::string> args = c.command;
        args.insert(args.begin(), kState);
        RunResult r;
        {
            // The inner scope clears the fault as soon as the run is over, so it does not reach
            // the next case or the ReadBack at the end.
            ScopedFaults faults(c.faults);
            r = Run(args);
        }
        EXPECT_EQ(r.exitCode, 1) << c.faults;
        ASSERT_THAT(r.errLines(), SizeIs(1)) << c.faults << ": " << r.err;
        // The line has to name both the device and the slot, so that a failure within a batch
        // could be placed.
        EXPECT_THAT(r.err, HasSubstr("simulated processor: slot 3")) << c.faults;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.faults;
    }
    EXPECT_EQ(ReadAll(path("old.aex")), oldBefore) << "a failed read replaces no file";
    EXPECT_FALSE(fs::exists(path("new.aex")));
    // Blocks of Variant(8) had already been sent in some of the cases; without the closing store
    // record the slot keeps Variant(7).
    EXPECT_EQ(ReadBack("3"), Stamped(Variant(7))) << "a failed write commits nothing";
}

// A device version the editor does not accept does not stop a transfer; the line that says
// so is marked as a warning, since a line without that word means the command failed.
TEST_F(DeviceCommands, TransferDespiteAVersionMismatchWarnsAndSucceeds) {
    WritePreset(path("a.aex"), Variant(3));
    // The order matters: the read fetches what the write before it put into slot 2, and b.aex is
    // compared after the loop.
    const std::vector<std::vector<std::string>> commands = {
        {kState, "write", "a.aex", "2"},
        {kState, "read", "2", "b.aex"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[1]);
        RunResult r;
        {
            ScopedFaults faults("version=40");
            r = Run(command);
        }
        EXPECT_EQ(r.exitCode, 0) << r.err;
        ASSERT_THAT(r.errLines(), SizeIs(1)) << r.err;
        // The whole line is compared, so a changed prefix fails here even if the message stays the
        // same.
        EXPECT_EQ(r.errLines()[0], "kdsp: warning: simulated processor: Version no match!");
    }
    EXPECT_EQ(ReadPresetImage(path("b.aex")), Stamped(Variant(3)));
}

TEST_F(DeviceCommands, ReadAllWritesTheNinePresetsAndTheirGroup) {
    // A different image per slot makes a file saved under the wrong name show up in the comparison
    // below.
    for (int slot = 0; slot < kGroupEntryCount; ++slot) Store(Variant(slot), std::to_string(slot));
    // read-all does not create its target folder; a missing one is refused, as the test of refused
    // commands shows.
    fs::create_directory(path("up"));
    const RunResult r = Run({kState, "read-all", "up"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const auto group = ReadGroupFile(path("up") / "Upload.set");
    ASSERT_TRUE(group.has_value());
    // The index is the slot number: slots 0, 7 and 8 are saved under names, the others under their
    // number.
    const std::vector<std::string> names = {"Default.aex", "1.aex",       "2.aex",
                                            "3.aex",       "4.aex",       "5.aex",
                                            "6.aex",       "Karaoke.aex", "Disco.aex"};
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        const fs::path file = path("up") / names[static_cast<std::size_t>(slot)];
        // The group lists absolute, normalized paths, so its entries do not depend on the folder
        // from which it is used later.
        EXPECT_EQ((*group)[static_cast<std::size_t>(slot)],
                  fs::absolute(file).lexically_normal().string());
        EXPECT_EQ(ReadPresetImage(file), Stamped(Variant(slot))) << file;
    }
}

TEST_F(DeviceCommands, ReadAllReportsAFailedSlotAndLeavesItOutOfTheGroup) {
    fs::create_directory(path("up"));
    // Stays in force to the end of the test, which is fine because what follows looks at files and
    // starts no further run.
    ScopedFaults faults("empty-slot=4");
    const RunResult r = Run({kState, "read-all", "up"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_THAT(r.errLines(), SizeIs(1)) << r.err;
    EXPECT_THAT(r.err, HasSubstr("slot 4: Empty or checksum error record!"));
    EXPECT_FALSE(fs::exists(path("up") / "4.aex"));
    const auto group = ReadGroupFile(path("up") / "Upload.set");
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ((*group)[4], "");
    // Slot 5 keeps index 5 although slot 4 failed: the entries do not move up to close the gap.
    EXPECT_NE((*group)[5], "");
    // Disco.aex belongs to the last slot, so the batch went on after the failure instead of
    // stopping at it.
    EXPECT_TRUE(fs::exists(path("up") / "Disco.aex"));
}

TEST_F(DeviceCommands, ReadAllThatSavesNothingKeepsTheGroupFile) {
    fs::create_directory(path("up"));
    // Recognizable old entries are needed to tell a kept group file from one rewritten with
    // nothing in it.
    GroupEntries entries;
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        entries[static_cast<std::size_t>(slot)] = "old" + std::to_string(slot) + ".aex";
    }
    ASSERT_EQ(WriteGroupFile(path("up") / "Upload.set", entries), "");
    const std::vector<uint8_t> before = ReadAll(path("up") / "Upload.set");
    ScopedFaults faults("corrupt-block=4");  // every slot fails its checksum
    const RunResult r = Run({kState, "read-all", "up"});
    EXPECT_EQ(r.exitCode, 1);
    // One line for each of the nine slots and a last one for the group file make ten.
    ASSERT_THAT(r.errLines(), SizeIs(kGroupEntryCount + 1)) << r.err;
    EXPECT_THAT(r.errLines().back(), HasSubstr("Upload.set: no slot was saved"));
    EXPECT_EQ(ReadAll(path("up") / "Upload.set"), before);
}

TEST_F(DeviceCommands, WriteAllWritesEachEntryAndSparesTheRest) {
    // A group as the editor saves it, with an empty entry, a relative entry and two files the
    // device must not get.
    WritePreset(path("zero.aex"), Variant(0));
    WritePreset(path("seven.aex"), Variant(7));
    WriteAll(path("short.aex"), std::vector<uint8_t>(100, 0));
    // Slots 2 and 5 get known images first, since their group entries name a file of the wrong
    // size and a missing one. Anything sent for them would replace Variant(20) or Variant(21).
    Store(Variant(20), "2");
    Store(Variant(21), "5");
    GroupEntries entries;
    entries[0] = fs::absolute(path("zero.aex")).string();
    entries[2] = "short.aex";
    entries[5] = fs::absolute(path("gone.aex")).string();
    entries[7] = "seven.aex";
    ASSERT_EQ(WriteGroupFile(path("party.set"), entries), "");
    // Slot 1 has no entry in the group, so its contents before the batch are the reference for
    // afterwards.
    const ParameterImage untouched = ReadBack("1");

    const RunResult r = Run({kState, "write-all", "party.set"});
    // Two of the four entries are written, yet the status is not 0: one bad file is enough to
    // change it, while the usable entries still go out.
    EXPECT_EQ(r.exitCode, 2) << "bad files, no device failure";
    ASSERT_THAT(r.errLines(), SizeIs(2)) << r.err;
    // The lines follow slot order and show each entry as the group has it, short.aex as a relative
    // name and gone.aex with its full path.
    EXPECT_THAT(r.errLines()[0], HasSubstr("slot 2: short.aex: File Version error!"));
    EXPECT_THAT(r.errLines()[1], HasSubstr("slot 5: Can't read " + path("gone.aex").string()));

    EXPECT_EQ(ReadBack("0"), Stamped(Variant(0)));
    EXPECT_EQ(ReadBack("7"), Stamped(Variant(7)));
    EXPECT_EQ(ReadBack("2"), Stamped(Variant(20)));
    EXPECT_EQ(ReadBack("5"), Stamped(Variant(21)));
    EXPECT_EQ(ReadBack("1"), untouched);
}

TEST_F(DeviceCommands, AnEmptyGroupWritesNothing) {
    ASSERT_EQ(WriteGroupFile(path("empty.set"), GroupEntries{}), "");
    const RunResult r = Run({kState, "write-all", "empty.set"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("nothing written"));
    // This check works because no Store or ReadBack came before it; either would have created the
    // state file.
    EXPECT_FALSE(fs::exists(path("device.state"))) << "the device was not even opened";
}

TEST_F(DeviceCommands, WriteAllFailingOnTheDeviceSaysWhichSlots) {
    WritePreset(path("a.aex"), Variant(1));
    GroupEntries entries;
    entries[1] = "a.aex";
    entries[6] = "a.aex";
    ASSERT_EQ(WriteGroupFile(path("g.set"), entries), "");
    // Record 1 is the greeting, 2 to 31 the blocks of slot 1, 32 its store; the device goes
    // away after the first block of slot 6.
    ScopedFaults faults("remove-after=33");
    const RunResult r = Run({kState, "write-all", "g.set"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_THAT(r.errLines(), SizeIs(1)) << r.err;
    EXPECT_THAT(r.err, HasSubstr("slot 6"));
    // Finished slots are reported on standard output and failed ones on standard error, so slot 1
    // counts as written although the command as a whole fails.
    EXPECT_THAT(r.out, HasSubstr("slot 1 <- "));
}

// Slot 0's block 3 (record 5) is acknowledged after its wait ended, slot 1's block 0
// (record 6) never: the late acknowledgement must not count for slot 1, which is then
// reported failed rather than written.
TEST_F(DeviceCommands, ALateAcknowledgementNeverCountsForTheNextSlot) {
    WritePreset(path("a.aex"), Variant(1));
    GroupEntries entries;
    entries[0] = "a.aex";
    entries[1] = "a.aex";
    ASSERT_EQ(WriteGroupFile(path("two.set"), entries), "");
    // Has to come before the faults are set, as this read is a kdsp run too and would meet them.
    const ParameterImage slot1 = ReadBack("1");
    // Commas join several faults for one run. Slot 0 is given up at record 5, so record 6 is
    // already the first block of slot 1, and the late acknowledgement arrives while that block
    // waits for its own.
    ScopedFaults faults("late-ack=5,late-ack-ms=1500,drop-ack=6");
    const RunResult r = Run({kState, "write-all", "two.set"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("slot 0"));
    EXPECT_THAT(r.err, HasSubstr("slot 1"));
    EXPECT_THAT(r.out, Not(HasSubstr("slot 1 <- "))) << r.out;
    // Cleared early so that the following ReadBack runs without faults; the destructor unsetting
    // it a second time has no effect.
    unsetenv("KDSP_SIM_FAULTS");
    EXPECT_EQ(ReadBack("1"), slot1);
}

// The simulated processor's state that cannot be saved (here a file-size limit, as a full
// disk or a read-only folder) fails the command with a line naming the state file, instead
// of a success whose stored slot is gone at the next run.
TEST_F(DeviceCommands, AStateThatCannotBeSavedFailsTheCommand) {
    Store(Variant(1), "2");  // the state file exists
    const std::vector<uint8_t> before = ReadAll(path("device.state"));
    // Written before the limit applies, so that inside it the state file is what fails and not the
    // preset.
    WritePreset(path("b.aex"), Variant(2));
    // Checked in the child that runs under the limit.
    EXPECT_TRUE(test::UnderFileSizeLimit(4000, [&] {
        const RunResult r = Run({kState, "write", "b.aex", "3"});
        return r.exitCode == 1 && r.errLines().size() == 1 &&
               r.err.find("cannot write device.state") != std::string::npos &&
               r.err.find("not kept") != std::string::npos;
    }));
    // The failed save must not cost the old state either: slot 2 is in these bytes, and a
    // truncated file would have lost it.
    EXPECT_EQ(ReadAll(path("device.state")), before);
    // The same command succeeds outside the limit, so the failed attempt left nothing behind that
    // blocks later saves.
    const RunResult again = Run({kState, "write", "b.aex", "3"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

TEST_F(DeviceCommands, DevicesSaysWhetherTheProcessorCanBeOpened) {
    const RunResult ready = Run({"--simulate", "devices"});
    EXPECT_EQ(ready.exitCode, 0) << ready.err;
    EXPECT_THAT(ready.out, HasSubstr("ready, output reports of 65 bytes"));

    ScopedFaults faults("write-only");
    const RunResult writeOnly = Run({"--simulate", "devices"});
    // Listing succeeds even for a device that cannot be read. The same fault makes a read end with
    // status 1 in the table of device faults.
    EXPECT_EQ(writeOnly.exitCode, 0);
    EXPECT_THAT(writeOnly.out, HasSubstr("write only"));
}

// Piped, the batches print one plain line per slot done and nothing rewritten in place;
// -q leaves only the files.
TEST_F(DeviceCommands, BatchesPrintPlainLinesWhenPipedAndNothingWithQuiet) {
    fs::create_directory(path("up"));
    // The runner sends standard output to a file, so kdsp sees no terminal here and has to choose
    // its plain form.
    const RunResult piped = Run({kState, "read-all", "up"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    // Nine slot lines and one more make ten.
    EXPECT_THAT(piped.outLines(), SizeIs(kGroupEntryCount + 1));
    EXPECT_EQ(piped.out.find('\r'), std::string::npos);
    EXPECT_THAT(piped.outLines().front(), HasSubstr("slot 0 (startup) -> "));

    // The quiet option is tried in both spellings and on either side of the simulator option.
    // write-all takes the group that read-all saves in up, and args[2] is the command in every
    // row.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{kState, "-q", "read-all", "up"},
                                               {kState, "--quiet", "write-all", "up/Upload.set"},
                                               {"-q", kState, "read", "3", "q.aex"}}) {
        const RunResult quiet = Run(args);
        EXPECT_EQ(quiet.exitCode, 0) << args[2] << ": " << quiet.err;
        EXPECT_EQ(quiet.out, "") << args[2];
        EXPECT_EQ(quiet.err, "") << args[2];
    }
    // Quiet silences the messages, not the work: the preset still has to be there.
    EXPECT_TRUE(fs::exists(path("q.aex")));
}

// --device or KDSP_DEVICE picks the processor by the path kdsp devices lists; a path with
// no processor behind it is refused before anything is sent.
TEST_F(DeviceCommands, DeviceOptionPicksTheProcessorByPath) {
    const RunResult list = Run({"--simulate", "devices"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // Tabs separate the fields, and the first one is the path that --device expects. The exact
    // text is compared because scripts may split it.
    EXPECT_EQ(list.out,
              "virtual:processor\tVIRTUAL-0001\tVirtual audio processor\tready, output reports "
              "of 65 bytes\n");

    Store(Variant(3), "3");
    const RunResult chosen = Run({kState, "--device", "virtual:processor", "read", "3", "b.aex"});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(ReadPresetImage(path("b.aex")), Stamped(Variant(3)));

    const RunResult missing = Run({kState, "--device", "/dev/hidraw99", "read", "3", "c.aex"});
    // A well-formed path without a processor is a device failure, status 1, and not a refused
    // argument, status 2.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "kdsp: /dev/hidraw99: No connecting device! (no audio processor, USB 0483:0185, "
              "there; kdsp devices lists them)\n");
    EXPECT_FALSE(fs::exists(path("c.aex")));

    // From here to the unsetenv the variable applies to each run. The three results are collected
    // first and checked once it is gone.
    setenv("KDSP_DEVICE", "virtual:other", 1);
    const RunResult fromEnvironment = Run({kState, "read", "3", "c.aex"});
    const RunResult listed = Run({kState, "devices"});  // every processor, whatever is chosen
    // The option wins over the variable: with virtual:other still set, this run reaches the
    // processor named on its command line.
    const RunResult overridden =
        Run({kState, "--device", "virtual:processor", "read", "3", "d.aex"});
    unsetenv("KDSP_DEVICE");
    EXPECT_EQ(fromEnvironment.exitCode, 1);
    EXPECT_THAT(fromEnvironment.err, HasSubstr("virtual:other: No connecting device!"));
    EXPECT_EQ(listed.out, list.out);
    EXPECT_EQ(overridden.exitCode, 0) << overridden.err;
}

// "-" as the preset of read and write: standard output and standard input.
TEST_F(DeviceCommands, ReadAndWriteTakeStandardStreams) {
    WritePreset(path("a.aex"), Variant(5));
    // The input path is absolute, and "-" takes the place of the file name, so the slot stays the
    // second operand.
    const RunResult written =
        RunKdspWithInput({kState, "write", "-", "5"}, scratch.dir(), path("a.aex"));
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const RunResult read = Run({kState, "read", "5", "-"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const auto expected = EncodePresetFile(Stamped(Variant(5)));
    // The output is compared as a whole, header included, so a status line mixed into the preset
    // bytes would fail the test.
    EXPECT_EQ(read.out, std::string(expected.begin(), expected.end()));
}

// A group on standard input: its relative entries name files in the current folder.
TEST_F(DeviceCommands, WriteAllTakesTheGroupFromStandardInput) {
    WritePreset(path("two.aex"), Variant(2));
    WritePreset(path("seven.aex"), Variant(7));
    GroupEntries entries;
    entries[2] = "two.aex";
    entries[7] = "seven.aex";
    ASSERT_EQ(WriteGroupFile(path("g.set"), entries), "");
    const RunResult r = RunKdspWithInput({kState, "write-all", "-"}, scratch.dir(), path("g.set"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // ElementsAre allows exactly these two lines in this order. Slot 7 is shown with its name and
    // slot 2 by number alone, each followed by the entry as written in the group.
    EXPECT_THAT(r.outLines(),
                ::testing::ElementsAre("slot 2 <- two.aex", "slot 7 (karaoke) <- seven.aex"));
    EXPECT_EQ(ReadBack("2"), Stamped(Variant(2)));
    EXPECT_EQ(ReadBack("7"), Stamped(Variant(7)));
}

TEST_F(DeviceCommands, WithoutAProcessorEveryDeviceCommandSaysSo) {
    std::error_code ec;
    // With the error code an unreadable /dev gives an empty loop instead of an exception, and the
    // test goes on as if no HID device were there.
    for (const auto& entry : fs::directory_iterator("/dev", ec)) {
        if (entry.path().filename().string().starts_with("hidraw")) {
            GTEST_SKIP() << "this machine has HID devices; the real bus may find a processor";
        }
    }
    WritePreset(path("a.aex"), Variant(1));
    // These rows have no simulator option, so the commands look for a real processor; that is why
    // machines with hidraw devices are skipped above.
    const std::vector<std::vector<std::string>> commands = {
        {"devices"}, {"read", "3", "b.aex"}, {"write", "a.aex", "3"}};
    for (const auto& args : commands) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("USB 0483:0185")) << args[0];
    }
    // The read must not leave an output file behind when there was no device to read from.
    EXPECT_FALSE(fs::exists(path("b.aex")));
}

}  // namespace
}  // namespace kdsp::cli::clitest
