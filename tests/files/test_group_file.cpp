/*
 * Runs ReadGroupFile and WriteGroupFile against real files in a scratch folder named after the
 * running test, so the checks cover the bytes on disk as well as the values. A group is nine
 * strings, one for each of the keys file0 to file8. Reading gives an optional that is empty when
 * there is no group; writing gives an error text that is empty on success. The failure cases also
 * check that what stood at the path is still there afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/group_file.h"
#include "tests/files/test_ini_support.h"
#include "tests/support/file_size_limit.h"

namespace kdsp {
namespace {

namespace fs = std::filesystem;
using namespace test;  // scratch folders and file contents
using testing::HasSubstr;

TEST(GroupFile, ReadsAGroupSavedOnWindows) {
    const fs::path file = ScratchDir() / "party.set";
    WriteAll(file,
             "[GroupSet]\r\n"
             "file0=C:\\p\\Default.aex\r\n"
             "FILE1=C:\\p\\1.aex\r\n"
             "file2=\r\n"
             "file7=C:\\p\\Karaoke.aex\r\n");
    const auto entries = ReadGroupFile(file);
    ASSERT_TRUE(entries.has_value());
    // The key FILE1 fills entry 1 because key names ignore case. An empty value (file2) and an
    // absent key (file3 to file6, file8) both read as an empty string.
    const GroupEntries expected = {
        "C:\\p\\Default.aex", "C:\\p\\1.aex", "", "", "", "", "", "C:\\p\\Karaoke.aex", ""};
    EXPECT_EQ(*entries, expected);
}

TEST(GroupFile, WritesAllNineKeysEmptyOnesIncludedAndReadsThemBack) {
    const fs::path dir = ScratchDir();
    const fs::path file = dir / "g.set";
    GroupEntries entries;
    entries[0] = (dir / "Default.aex").string();
    entries[8] = (dir / "Disco.aex").string();
    ASSERT_EQ(WriteGroupFile(file, entries), "");
    const std::string text = ReadAll(file);
    EXPECT_THAT(text, HasSubstr("[GroupSet]"));
    // The line end in the pattern proves that nothing follows the equals sign, so an unused entry
    // is an empty value and not a missing key.
    for (int i = 1; i < 8; ++i) EXPECT_THAT(text, HasSubstr("file" + std::to_string(i) + "=\n"));
    EXPECT_EQ(ReadGroupFile(file), entries);
}

TEST(GroupFile, SavingIntoAnExistingFileKeepsItsOtherContent) {
    const fs::path file = ScratchDir() / "g.set";
    WriteAll(file, "; my party presets\n[Notes]\nby=me\n[GroupSet]\nfile3=old\n");
    GroupEntries entries;
    entries[3] = "new";
    ASSERT_EQ(WriteGroupFile(file, entries), "");
    const std::string text = ReadAll(file);
    EXPECT_THAT(text, HasSubstr("; my party presets\n[Notes]\nby=me\n[GroupSet]\n"));
    // The old file3 line has to be rewritten in place: a second file3 line added below it would
    // leave "old" in the text.
    EXPECT_THAT(text, testing::Not(HasSubstr("old")));
    EXPECT_EQ(ReadGroupFile(file)->at(3), "new");
}

TEST(GroupFile, MissingOrUnreadableFileIsNoGroup) {
    const fs::path dir = ScratchDir();
    EXPECT_FALSE(ReadGroupFile(dir / "absent.set").has_value());
    EXPECT_FALSE(ReadGroupFile(dir).has_value());
    // A folder is refused for writing too, and the next check makes sure it was not replaced by a
    // file.
    EXPECT_NE(WriteGroupFile(dir, GroupEntries{}), "");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(GroupFile, ASaveCutShortByTheDiskLeavesTheOldGroup) {
    const fs::path dir = ScratchDir();
    const fs::path file = dir / "g.set";
    const std::string old = "[GroupSet]\nfile0=/p/a.aex\n";
    WriteAll(file, old);
    GroupEntries entries;
    // Nine entries of 500 characters go far beyond the 100-byte limit, so the save fails partway
    // through the data.
    entries.fill(std::string(500, 'p'));
    EXPECT_TRUE(test::UnderFileSizeLimit(
        100, [&] { return WriteGroupFile(file, entries) == "Can't write " + file.string(); }));
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(EntryCount(dir), 1) << "no temporary file left behind";
}

TEST(GroupFile, AFifoIsNoGroupAndIsNotWaitedFor) {
    const fs::path fifo = ScratchDir() / "g.set";
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader
    // that did not check the file type would hang this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadGroupFile(fifo).has_value());
    EXPECT_NE(WriteGroupFile(fifo, GroupEntries{}), "");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Upload.set in a shared folder may be a link someone planted: the batch replaces the link
// with its own file; the link's target is neither read into the group nor written.
TEST(GroupFile, ABatchReplacesALinkAtItsFixedName) {
    const fs::path dir = ScratchDir();
    const fs::path victim = dir / "victim.txt";
    const std::string secret = "[GroupSet]\nfile5=secret\n[Private]\nkey=1\n";
    WriteAll(victim, secret);
    const fs::path group = UploadGroupPath(dir);
    fs::create_symlink(victim, group);
    GroupEntries entries;
    entries[0] = "/p/Default.aex";
    ASSERT_EQ(WriteGroupFile(group, entries, SymbolicLinks::Replace), "");
    EXPECT_EQ(ReadAll(victim), secret);
    EXPECT_FALSE(fs::is_symlink(group));
    EXPECT_EQ(ReadGroupFile(group), entries);
    // The new file starts empty: had the save loaded the link's target first, as it does with an
    // ordinary file's other content, the Private section would show up here.
    EXPECT_THAT(ReadAll(group), testing::Not(HasSubstr("Private")));
}

TEST(GroupFile, UploadNamesBySlot) {
    const fs::path folder = "/media/presets";
    const std::vector<std::string> expected = {"Default.aex", "1.aex",       "2.aex",
                                               "3.aex",       "4.aex",       "5.aex",
                                               "6.aex",       "Karaoke.aex", "Disco.aex"};
    // Slots 1 to 6 are named by their number; 0, 7 and 8 have names of their own.
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        EXPECT_EQ(UploadFilePath(folder, slot), folder / expected[static_cast<std::size_t>(slot)]);
    }
    EXPECT_EQ(UploadGroupPath(folder), folder / "Upload.set");
    EXPECT_EQ(GroupKey(0), "file0");
    EXPECT_EQ(GroupKey(8), "file8");
}

}  // namespace
}  // namespace kdsp
