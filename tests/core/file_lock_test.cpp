// The advisory lock taken around every read-modify-write of a user's file.
#include "core/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kdsp {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class FileLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("kdsp_FileLock_" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileLockTest, ASecondHolderWaitsAndGivesUp) {
    const fs::path file = dir / "a.aex";
    std::ofstream(file) << "x";
    FileLock first;
    ASSERT_EQ(FileLock::Acquire(file, first), FileLockStatus::Locked);
    EXPECT_TRUE(first.holds());
    FileLock second;
    EXPECT_EQ(FileLock::Acquire(file, second, milliseconds(30)), FileLockStatus::Busy);
    EXPECT_FALSE(second.holds());

    first = FileLock{};  // released
    EXPECT_EQ(FileLock::Acquire(file, second, milliseconds(30)), FileLockStatus::Locked);
}

// A save renames a new file into place. Whoever waited on the old file must not count the
// old file's lock as holding the new one, which a third program may hold by then.
TEST_F(FileLockTest, AWaiterOnAReplacedFileLocksTheNewOne) {
    const fs::path file = dir / "a.aex";
    std::ofstream(file) << "old";
    FileLock saver;
    ASSERT_EQ(FileLock::Acquire(file, saver), FileLockStatus::Locked);
    FileLockStatus waited = FileLockStatus::Failed;
    std::thread waiter([&] {
        FileLock lock;
        waited = FileLock::Acquire(file, lock, milliseconds(150));
    });
    std::this_thread::sleep_for(milliseconds(30));  // the waiter polls the old file
    std::ofstream(dir / "new") << "new";
    fs::rename(dir / "new", file);
    FileLock third;
    ASSERT_EQ(FileLock::Acquire(file, third), FileLockStatus::Locked);
    saver = FileLock{};  // the old file's lock is free now
    waiter.join();
    EXPECT_EQ(waited, FileLockStatus::Busy) << "the new file is the third program's";
}

// A missing file is guarded through its folder, and creates nothing.
TEST_F(FileLockTest, AMissingFileIsGuardedThroughItsFolder) {
    const fs::path file = dir / "state.json";
    FileLock first;
    ASSERT_EQ(FileLock::Acquire(file, first), FileLockStatus::Locked);
    EXPECT_FALSE(fs::exists(file));
    FileLock second;
    EXPECT_EQ(FileLock::Acquire(file, second, milliseconds(30)), FileLockStatus::Busy);
    // Once the first holder has made the file, the lock to take is the file's.
    std::ofstream(file) << "{}";
    EXPECT_EQ(FileLock::Acquire(file, second, milliseconds(30)), FileLockStatus::Locked);
}

TEST_F(FileLockTest, NoFileOfOursIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path path;
        FileLockStatus expected;
    };
    const Case cases[] = {
        {dir / "fifo", FileLockStatus::NotRegular},  // opening must not wait for a writer
        {dir / "folder", FileLockStatus::NotRegular},
        {dir / "no" / "such.aex", FileLockStatus::Failed},
    };
    for (const Case& c : cases) {
        FileLock lock;
        EXPECT_EQ(FileLock::Acquire(c.path, lock), c.expected) << c.path;
        EXPECT_FALSE(lock.holds()) << c.path;
    }
}

}  // namespace
}  // namespace kdsp
