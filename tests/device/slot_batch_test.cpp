// The batches' policy over a scripted port: which slots are tried, which files and group
// are written, and what each slot left out is reported as.
#include "device/slot_batch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace kdsp {
namespace {

namespace fs = std::filesystem;

// Each slot's script: what its read, save or write does; the device goes away during the
// try (read or write) numbered lostDuringTry, counting from 0.
struct ScriptedPort final : SlotBatchPort {
    std::set<uint8_t> readFails, saveFails;
    std::map<uint8_t, SlotWriteOutcome> writes;  // Written when absent
    int lostDuringTry = -1;
    std::vector<uint8_t> tried;  // slots read or written, in order
    bool lost = false;

    bool connected() const override { return !lost; }
    // False stands for a failed read and for a lost device alike; connected() is what tells the
    // two apart.
    bool readSlot(uint8_t slot) override {
        Try(slot);
        return !lost && !readFails.contains(slot);
    }
    // Does not count as a try, so during an upload tried holds only the reads. A scripted failure
    // returns before the file is created.
    bool saveSlot(uint8_t slot, const fs::path& file) override {
        if (saveFails.contains(slot)) return false;
        std::ofstream(file) << int(slot);
        return true;
    }
    SlotWriteOutcome writeEntryToSlot(const std::string&, uint8_t slot) override {
        Try(slot);
        // The loss is checked before the script, so a slot with its own outcome in writes still
        // reports DeviceLost.
        if (lost) return SlotWriteOutcome::DeviceLost;
        const auto w = writes.find(slot);
        return w == writes.end() ? SlotWriteOutcome::Written : w->second;
    }
    // The size is compared before the slot is added, so it is the number of the current try, and
    // the slot at which the device goes away is still listed. The default of -1 matches no size,
    // so nothing is lost.
    void Try(uint8_t slot) {
        if (static_cast<int>(tried.size()) == lostDuringTry) lost = true;
        tried.push_back(slot);
    }
};

class SlotBatch : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name in the path keeps tests apart when they run at the same time; the
        // remove_all below clears what a run that ended before TearDown left behind.
        folder = fs::temp_directory_path() /
                 (std::string("kdsp_slot_batch_") +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

using P = SlotProblem;

TEST_F(SlotBatch, UploadSavesEverySlotAndNamesThemInTheGroup) {
    ScriptedPort port;
    std::vector<int> progress;
    const UploadResult r = UploadAll(port, folder, [&](int e) { progress.push_back(e); });
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(r.groupError, "");
    EXPECT_EQ(r.groupFile, folder / kUploadGroupFileName);
    const auto group = ReadGroupFile(r.groupFile);
    ASSERT_TRUE(group.has_value());
    // Entry i of the group is the full path of slot i's file, not just its name, and saved holds
    // the same text.
    for (std::size_t i = 0; i < group->size(); ++i) {
        EXPECT_EQ((*group)[i], (folder / kUploadFileNames[i]).string());
        EXPECT_EQ(r.saved[i], (*group)[i]);
    }
}

TEST_F(SlotBatch, UploadLeavesOutTheSlotsThatFailed) {
    struct Case {
        const char* name;
        std::set<uint8_t> readFails, saveFails;
        int lostDuringTry;
        std::vector<SlotFailure> failures;
        std::vector<uint8_t> tried;
    };
    const std::vector<Case> cases = {
        {"read and save failures cost their slots",
         {2},
         {5},
         -1,
         {{2, P::ReadFailed}, {5, P::SaveFailed}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // After the loss no read is tried: the remaining slots are reported at once.
        {"device lost during the read of slot 7",
         {},
         {},
         7,
         {{7, P::DeviceLost}, {8, P::DeviceLost}},
         {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder: a group file left by the case before could otherwise
        // satisfy the checks below.
        fs::remove_all(folder);
        fs::create_directories(folder);
        ScriptedPort port;
        port.readFails = c.readFails;
        port.saveFails = c.saveFails;
        port.lostDuringTry = c.lostDuringTry;
        const UploadResult r = UploadAll(port, folder);
        EXPECT_EQ(r.failures, c.failures);
        EXPECT_EQ(port.tried, c.tried);
        const auto group = ReadGroupFile(folder / kUploadGroupFileName);
        ASSERT_TRUE(group.has_value());
        for (const SlotFailure& f : c.failures) {
            EXPECT_EQ((*group)[f.entry], "") << f.entry;
            EXPECT_EQ(r.saved[f.entry], "") << f.entry;
        }
        // Slot 0 succeeds in both cases, so a group with only empty entries cannot pass.
        EXPECT_NE((*group)[0], "");
    }
}

TEST_F(SlotBatch, AnUploadThatSavesNothingKeepsTheGroupFile) {
    GroupEntries old;
    old[4] = "mine.aex";
    ASSERT_EQ(WriteGroupFile(folder / kUploadGroupFileName, old), "");
    ScriptedPort port;
    for (uint8_t s = 0; s < kGroupEntryCount; ++s) port.readFails.insert(s);
    const UploadResult r = UploadAll(port, folder);
    EXPECT_FALSE(r.anySaved);
    EXPECT_EQ(r.failures.size(), std::size_t(kGroupEntryCount));
    // ReadGroupFile returns an optional, and an empty one never equals old, so this also fails if
    // the group file is gone.
    EXPECT_EQ(ReadGroupFile(folder / kUploadGroupFileName), old);
    for (std::string_view name : kUploadFileNames) EXPECT_FALSE(fs::exists(folder / name));
}

TEST_F(SlotBatch, DownloadWritesTheEntriesAndSkipsTheRest) {
    GroupEntries group;
    group[0] = "a.aex";
    group[3] = "b.aex";
    group[5] = "c.aex";
    group[6] = "d.aex";
    group[8] = "e.aex";
    ScriptedPort port;
    port.writes[3] = SlotWriteOutcome::FileRejected;
    port.writes[5] = SlotWriteOutcome::WriteFailed;
    // Tries are counted over the slots actually written, 0, 3, 5, 6, so number 3 is slot 6 and not
    // slot 3.
    port.lostDuringTry = 3;  // the write of slot 6
    std::vector<int> progress;
    const auto failures = DownloadAll(port, group, [&](int e) { progress.push_back(e); });
    // Slots 1, 2, 4 and 7 have no entry and are not reported, not even 7, which comes after the
    // loss. Slot 8 has one, so it is reported as DeviceLost without a try.
    EXPECT_EQ(
        failures,
        (std::vector<SlotFailure>{
            {3, P::FileRejected}, {5, P::WriteFailed}, {6, P::DeviceLost}, {8, P::DeviceLost}}));
    // Empty entries and the slot after the loss are never tried; progress follows the
    // slots that were.
    EXPECT_EQ(port.tried, (std::vector<uint8_t>{0, 3, 5, 6}));
    EXPECT_EQ(progress, (std::vector<int>{0, 3, 5, 6}));
}

TEST(GroupEntryTextTest, KeepsUtf8Names) {
    const fs::path file = fs::path(u8"/tmp/Süd/Disco.aex");
    // The two escaped bytes are ü in UTF-8. The literal is split because a hex escape takes in
    // every hex digit that follows, so the d of Süd would become part of it.
    EXPECT_EQ(GroupEntryText(file),
              "/tmp/S\xc3\xbc"
              "d/Disco.aex");
}

}  // namespace
}  // namespace kdsp
