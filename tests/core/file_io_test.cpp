/*
 * Runs the file helpers against real files in a fresh temporary folder for each test. Reading must
 * tell regular files from links, folders and FIFOs and stop at a byte limit; replacing must leave
 * either the whole new content or the old file. Files are set up and checked with plain streams,
 * so the code under test doesn't vouch for itself. Listing the folder afterwards shows whether a
 * temporary file was left behind.
 */
#include "core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"

namespace kdsp {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives an empty result, the same as an empty file, so where that
// difference matters the folder listing has to settle it.
Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Byte i is i * 13 + 1 modulo 256: 1, 14, 27 and so on. Patterns of different sizes share their
// beginning and differ in length, so a comparison also catches a tail that was left over or lost.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    return bytes;
}

class FileIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        // A random suffix keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("kdsp-core-file-io-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form doesn't throw, so a failed clean-up can't turn into a test failure.
        fs::remove_all(dir_, ec);
    }
    // Lists every entry, hidden ones included, which is how leftover temporary files come to
    // light. The names are sorted because directory iteration has no fixed order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path Fifo(const std::string& name) const {
        const fs::path path = dir_ / name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    fs::path dir_;
};

// A FIFO opened for reading would wait for a writer for ever; each of these must return at
// once with its own status.
TEST_F(FileIoTest, OnlyRegularFilesAreRead) {
    const Bytes content = Pattern(10);
    PutBytes(dir_ / "plain", content);
    fs::create_symlink(dir_ / "plain", dir_ / "link");
    fs::create_directory(dir_ / "folder");
    Fifo("fifo");
    struct Case {
        const char* name;
        SymbolicLinks links;
        FileReadStatus status;
    };
    // The same link is read or refused depending on the links argument. "plain/below" goes through
    // a regular file as if it were a folder; the system reports that differently from a missing
    // name, so it must be Failed and not Missing.
    const Case cases[] = {
        {"plain", SymbolicLinks::Follow, FileReadStatus::Read},
        {"link", SymbolicLinks::Follow, FileReadStatus::Read},
        {"link", SymbolicLinks::Replace, FileReadStatus::NotRegular},
        {"folder", SymbolicLinks::Follow, FileReadStatus::NotRegular},
        {"fifo", SymbolicLinks::Follow, FileReadStatus::NotRegular},
        {"missing", SymbolicLinks::Follow, FileReadStatus::Missing},
        {"plain/below", SymbolicLinks::Follow, FileReadStatus::Failed},
    };
    for (const Case& c : cases) {
        const FileReadResult r = ReadRegularFile(dir_ / c.name, 100, c.links);
        EXPECT_EQ(r.status, c.status) << c.name;
        // Anything but a successful read must hand back no bytes at all.
        EXPECT_EQ(r.bytes, c.status == FileReadStatus::Read ? content : Bytes{}) << c.name;
    }
    // Only a status that has a reason to give adds one to the message; Failed ends after the path.
    EXPECT_EQ(CantReadText(dir_ / "fifo", FileReadStatus::NotRegular),
              "Can't read " + (dir_ / "fifo").string() + ": not a regular file");
    EXPECT_EQ(CantReadText("a.aex", FileReadStatus::Failed), "Can't read a.aex");
}

TEST_F(FileIoTest, ReadStopsAtTheLimitAndSaysWhetherMoreFollows) {
    const Bytes content = Pattern(200 * 1024);  // more than one read chunk
    PutBytes(dir_ / "big", content);
    // The limits stand on both sides of the file size. A limit equal to the size must report
    // nothing more, while one byte less must, so the reader has to look past the limit. Limit 0
    // returns no bytes but still says that the file is longer.
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{5}, content.size() - 1, content.size(), content.size() + 1}) {
        const FileReadResult r = ReadRegularFile(dir_ / "big", limit);
        ASSERT_TRUE(r.ok()) << limit;
        const std::size_t kept = std::min(limit, content.size());
        EXPECT_EQ(r.bytes, Bytes(content.begin(), content.begin() + kept)) << limit;
        EXPECT_EQ(r.longer, limit < content.size()) << limit;
    }
}

TEST_F(FileIoTest, ReplaceWritesExactlyTheBytesAndKeepsTheAccessRights) {
    const fs::path file = dir_ / "f";
    PutBytes(file, Pattern(3000));
    // Read access for the group makes these rights differ from the owner-only ones a temporary
    // file often gets, so rights that weren't carried over would show.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The new content is shorter than the 3000 bytes before it, so an overwrite in place without
    // cutting the file would leave an old tail.
    ASSERT_TRUE(ReplaceFileContents(file, Pattern(7)));
    EXPECT_EQ(FileBytes(file), Pattern(7));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileContents(dir_ / "new", {}));
    EXPECT_EQ(FileBytes(dir_ / "new"), Bytes{});
    // Proves that "new" was really created, which the empty bytes above can't, and that no
    // temporary file remains.
    EXPECT_EQ(Names(), (std::vector<std::string>{"f", "new"}));
}

// The replacement is written whole before it takes the old file's place: a write cut short
// by the disk leaves the old file byte for byte and no temporary file behind.
TEST_F(FileIoTest, ASaveCutShortLeavesTheOldFile) {
    const fs::path file = dir_ / "keep";
    PutBytes(file, Pattern(50));
    // The limit of 4096 bytes lies well below the 65536 to be written, so the write fails after it
    // has begun rather than at opening.
    const bool saved = test::UnderFileSizeLimit(
        4096, [&] { return ReplaceFileContents(file, Pattern(64 * 1024)); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileBytes(file), Pattern(50));
    EXPECT_EQ(Names(), std::vector<std::string>{"keep"});
}

// What is at the name decides: a regular file or a link is replaced, a folder, a FIFO (which
// would swallow the bytes) or a read-only file is not.
TEST_F(FileIoTest, OnlyARegularFileOrALinkIsReplaced) {
    fs::create_directory(dir_ / "folder");
    Fifo("fifo");
    PutBytes(dir_ / "locked", Pattern(4));
    // Renaming a file into place needs rights on the folder only, so a read-only file is protected
    // only if the function looks at the file's own rights.
    fs::permissions(dir_ / "locked", fs::perms::owner_read);
    for (const char* name : {"folder", "fifo", "locked"}) {
        EXPECT_FALSE(ReplaceFileContents(dir_ / name, Pattern(9))) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_EQ(FileBytes(dir_ / "locked"), Pattern(4));
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "locked"}));
    // The missing parent folder is not created; the call just fails.
    EXPECT_FALSE(ReplaceFileContents(dir_ / "none" / "f", Pattern(9)));
}

TEST_F(FileIoTest, ALinkIsWrittenThroughOrReplacedAsAsked) {
    const fs::path victim = dir_ / "victim";
    const fs::path link = dir_ / "link";
    PutBytes(victim, Pattern(5));
    fs::create_symlink(victim, link);

    // Follow writes to the target and the link stays a link; the target then holds 6 bytes.
    ASSERT_TRUE(ReplaceFileContents(link, Pattern(6), SymbolicLinks::Follow));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(victim), Pattern(6));

    // Replace puts a regular file at the link's own name. The target must keep the 6 bytes from
    // the step before.
    ASSERT_TRUE(ReplaceFileContents(link, Pattern(7), SymbolicLinks::Replace));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(link), Pattern(7));
    EXPECT_EQ(FileBytes(victim), Pattern(6));
}

// The probe makes a name of its own: a link planted at the old fixed probe name is neither
// followed nor emptied.
TEST_F(FileIoTest, TheFolderProbeTouchesNothingThatIsThere) {
    const fs::path victim = dir_ / "victim";
    PutBytes(victim, Pattern(5));
    fs::create_symlink(victim, dir_ / ".kdsp-write-probe");
    EXPECT_TRUE(FolderAcceptsNewFiles(dir_));
    EXPECT_EQ(FileBytes(victim), Pattern(5));
    // The same two names as before the call: the probe has removed the file it made.
    EXPECT_EQ(Names(), (std::vector<std::string>{".kdsp-write-probe", "victim"}));
    EXPECT_FALSE(FolderAcceptsNewFiles(dir_ / "none"));
    EXPECT_FALSE(FolderAcceptsNewFiles(victim));  // a file, not a folder
}

}  // namespace
}  // namespace kdsp
