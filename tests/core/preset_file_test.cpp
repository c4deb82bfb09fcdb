/*
 * Checks that a preset, a 16-byte header followed by a 700-byte parameter image, is encoded,
 * decoded, saved and loaded either whole or not at all. The encoding and decoding tests work on
 * byte vectors in memory, while the fixture gives each disk test its own folder to write to. A
 * refusal is judged by what it leaves behind as well as by its status: the caller's image, the old
 * file and the number of folder entries must be as before. Images are filled with a pattern or
 * with the defaults, so a test can tell new content from old.
 */
#include "core/preset_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>

#include <csignal>
#endif

namespace kdsp {
namespace {

namespace fs = std::filesystem;

// Neighbouring bytes differ by 7 and values repeat only after 256 bytes, so an image copied a few
// bytes off its place compares unequal. Byte 0 is 3, byte 36 is 255 and byte 37 wraps round to 6.
ParameterImage PatternImage() {
    ParameterImage image;
    for (std::size_t i = 0; i < kImageSize; ++i) image.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return image;
}

// A file that can't be opened reads as an empty vector, not as an error, so compare the result
// with content that is not empty.
std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Copies the encoded file into a vector, because the tests cut it, lengthen it and compare it with
// FileBytes.
std::vector<uint8_t> GoodFile(const ParameterImage& image) {
    const auto bytes = EncodePresetFile(image);
    return {bytes.begin(), bytes.end()};
}

class PresetFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders, which the entry counts depend on.
        dir_ = fs::temp_directory_path() / ("kdsp-core-preset-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    std::size_t EntriesInDir() const {
        // Counts direct entries only: a folder counts as one, whatever is in it.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    fs::path dir_;
};

TEST(PresetEncoding, HeaderBytesThenTheImage) {
    const auto bytes = EncodePresetFile(PatternImage());
    const uint8_t header[] = {0x4D, 0x36, 0x32, 0x5F, 0x56, 0x31, 0x2E, 0x30,
                              0x20, 0x01, 0x00, 0x00, 0x85, 0x33, 0x22, 0x11};
    ASSERT_EQ(bytes.size(), 716u);
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
    const ParameterImage image = PatternImage();
    EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.end(), bytes.begin() + 16));
}

struct DecodeCase {
    const char* name;
    std::size_t size;  // bytes of the good file kept
    std::size_t at;    // byte to change, or kPresetFileSize for none
    uint8_t value;
    PresetReadStatus status;
    std::string_view message;
};

// The rows also pin the order of the checks. With 100 bytes and a bad byte 12 the answer is
// WrongMagic, and with 16 bytes and kind 0 it is OtherPayload, so both checks come before the full
// length is required. Ten bytes end before the magic at bytes 12 to 15 and are TooShort.
TEST(PresetDecoding, RefusedFilesLeaveTheImageUnchanged) {
    const DecodeCase cases[] = {
        {"empty", 0, kPresetFileSize, 0, PresetReadStatus::TooShort, kFileSizeError},
        {"half header", 10, kPresetFileSize, 0, PresetReadStatus::TooShort, kFileSizeError},
        {"header only", 16, kPresetFileSize, 0, PresetReadStatus::TooShort, kFileSizeError},
        {"one byte short", 715, kPresetFileSize, 0, PresetReadStatus::TooShort, kFileSizeError},
        {"wrong magic", 716, 15, 0x12, PresetReadStatus::WrongMagic, kFileVersionError},
        {"short, wrong magic", 100, 12, 0, PresetReadStatus::WrongMagic, kFileVersionError},
        {"kind 2", 716, 9, 2, PresetReadStatus::OtherPayload, ""},
        {"kind 0, header only", 16, 9, 0, PresetReadStatus::OtherPayload, ""},
    };
    for (const auto& c : cases) {
        auto bytes = GoodFile(PatternImage());
        // The byte is changed while the vector still has its full length; after the cut, an index
        // could lie past the end.
        if (c.at < kPresetFileSize) bytes[c.at] = c.value;
        bytes.resize(c.size);
        // The target starts with other content than the file, so bytes copied before a refusal
        // would show.
        ParameterImage image = DefaultImage();
        const PresetReadResult r = DecodePresetFile(bytes, image);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(image, DefaultImage()) << c.name;
    }
}

TEST(PresetDecoding, SignatureAndReservedBytesAreNotChecked) {
    auto bytes = GoodFile(PatternImage());
    bytes[0] = 'X';
    bytes[8] = 0;
    bytes[10] = 0xEE;
    bytes.push_back(0x55);  // trailing bytes beyond the image are ignored
    ParameterImage image = DefaultImage();
    const PresetReadResult r = DecodePresetFile(bytes, image);
    EXPECT_EQ(r.status, PresetReadStatus::Loaded);
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(image, PatternImage());
}

TEST_F(PresetFileTest, WriteThenReadRestoresEveryByte) {
    const fs::path file = dir_ / "a.aex";
    const PresetWriteResult w = WritePresetFile(file, PatternImage());
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(fs::file_size(file), 716u);
    EXPECT_EQ(EntriesInDir(), 1u);  // no temporary file left behind
    ParameterImage image = DefaultImage();
    const PresetReadResult r = ReadPresetFile(file, image);
    EXPECT_EQ(r.status, PresetReadStatus::Loaded);
    EXPECT_EQ(image, PatternImage());
}

TEST_F(PresetFileTest, SavingOverAFileReplacesItAndKeepsItsPermissions) {
    const fs::path file = dir_ / "a.aex";
    ASSERT_TRUE(WritePresetFile(file, DefaultImage()).ok);
    // Mode 0640 differs from 0600 and 0644, which new files commonly get, so a save that lost the
    // old mode would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WritePresetFile(file, PatternImage()).ok);
    EXPECT_EQ(FileBytes(file), GoodFile(PatternImage()));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Replacing a file by rename needs write permission on the folder, not on the file, so the file's
// own read-only mode has to be respected separately.
TEST_F(PresetFileTest, ReadOnlyFileIsNotReplaced) {
    const fs::path file = dir_ / "locked.aex";
    ASSERT_TRUE(WritePresetFile(file, DefaultImage()).ok);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const PresetWriteResult w = WritePresetFile(file, PatternImage());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.error, "Can't write " + file.string());
    EXPECT_EQ(FileBytes(file), GoodFile(DefaultImage()));
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(PresetFileTest, UnreadableFilesNameTheFile) {
    const fs::path missing = dir_ / "missing.aex";
    const fs::path folder = dir_ / "folder.aex";
    // On Linux a folder can be opened for reading and only the read fails. It must still be
    // reported as CannotOpen, not as a file that is too short.
    fs::create_directory(folder);
    for (const fs::path& path : {missing, folder}) {
        ParameterImage image = DefaultImage();
        const PresetReadResult r = ReadPresetFile(path, image);
        EXPECT_EQ(r.status, PresetReadStatus::CannotOpen) << path;
        EXPECT_EQ(r.message, "Can't read " + path.string());
        EXPECT_EQ(image, DefaultImage());
    }
}

TEST_F(PresetFileTest, ShortFileOnDiskIsRefusedWhole) {
    const fs::path file = dir_ / "short.aex";
    auto bytes = GoodFile(PatternImage());
    // Leaves the whole header and 384 of the 700 image bytes, so the header passes and only the
    // length is wrong.
    bytes.resize(400);
    PutBytes(file, bytes);
    ParameterImage image = DefaultImage();
    const PresetReadResult r = ReadPresetFile(file, image);
    EXPECT_EQ(r.status, PresetReadStatus::TooShort);
    EXPECT_EQ(r.message, "File size error!");
    EXPECT_EQ(image, DefaultImage());
}

TEST_F(PresetFileTest, FailedSaveIntoMissingFolderOrOntoFolderReports) {
    const fs::path noFolder = dir_ / "none" / "a.aex";
    const PresetWriteResult w1 = WritePresetFile(noFolder, PatternImage());
    EXPECT_FALSE(w1.ok);
    // The message names the path the caller gave, not that of a temporary file.
    EXPECT_EQ(w1.error, "Can't write " + noFolder.string());

    const fs::path folder = dir_ / "taken.aex";
    fs::create_directory(folder);
    fs::path inside = folder / "keep";
    // With a file inside, the folder can't be removed as an empty one could, and the file's bytes
    // show that the content survived.
    PutBytes(inside, {1, 2, 3});
    const PresetWriteResult w2 = WritePresetFile(folder, PatternImage());
    EXPECT_FALSE(w2.ok);
    EXPECT_EQ(FileBytes(inside), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(EntriesInDir(), 1u);  // the temporary file is gone
}

#if defined(__unix__)
// A write cut short (here by a file-size limit, which also binds root) must leave the old
// preset as it was.
TEST_F(PresetFileTest, WriteCutShortLeavesTheOldFileIntact) {
    const fs::path file = dir_ / "keep.aex";
    ASSERT_TRUE(WritePresetFile(file, DefaultImage()).ok);
    const auto before = FileBytes(file);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ ends the process by default. Once it is ignored, a write past the limit fails with
    // an error that the save can report, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without privileges. The
    // limit of 100 bytes stops the 716-byte file part of the way through.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PresetWriteResult w = WritePresetFile(file, PatternImage());
    // The limit applies to the whole process, so it is lifted before anything else might write a
    // file, and the signal handler is put back only after that.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.error, "Can't write " + file.string());
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(PresetFileTest, SavingThroughALinkReplacesTheLinkedFile) {
    const fs::path real = dir_ / "real.aex";
    const fs::path link = dir_ / "link.aex";
    ASSERT_TRUE(WritePresetFile(real, DefaultImage()).ok);
    fs::create_symlink(real, link);
    ASSERT_TRUE(WritePresetFile(link, PatternImage()).ok);
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the target with its old bytes. This check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileBytes(real), GoodFile(PatternImage()));
}
#endif

}  // namespace
}  // namespace kdsp
