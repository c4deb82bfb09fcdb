// Paths that are not what they seem: a FIFO where a file is expected must not hang any
// command, and links planted at read-all's fixed names must not be written through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "files/group_file.h"

namespace kdsp::cli::clitest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Far longer than any of these runs takes; a reader blocked on the FIFO would never end.
constexpr int kTimeLimitSeconds = 10;

class FileSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
        WritePreset(path("ok.aex"), DefaultImage());
    }
    RunResult Run(const std::vector<std::string>& args) {
        return RunKdsp(args, scratch.dir(), kTimeLimitSeconds);
    }
    fs::path path(const std::string& name) const { return scratch.path(name); }
    ScratchDir scratch;
};

// Every path a command reads or writes, in turn a FIFO: the command ends at once, non-zero,
// with one line naming it, and the FIFO is left as it was.
TEST_F(FileSafety, AFifoIsRefusedByEveryCommandWithoutWaiting) {
    GroupEntries entries;
    entries[0] = path("pipe").string();
    ASSERT_EQ(WriteGroupFile(path("fifo-entry.set"), entries), "");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string notRegular = "Can't read pipe: not a regular file";
    const std::vector<Case> cases = {
        {{"show", "pipe"}, notRegular},
        {{"show", "--json", "pipe"}, notRegular},
        {{"response", "pipe", "mic"}, notRegular},
        {{"set", "pipe", "EchoDelay=1"}, notRegular},
        {{"diff", "pipe", "ok.aex"}, notRegular},
        {{"diff", "ok.aex", "pipe"}, notRegular},
        {{"--simulate", "write", "pipe", "3"}, notRegular},
        {{"--simulate", "write-all", "pipe"}, "Can't read pipe"},
        {{"--simulate", "write-all", "fifo-entry.set"},
         ": Can't read " + path("pipe").string() + ": not a regular file"},
        {{"--simulate=pipe", "read", "1", "out.aex"}, "pipe: not a regular file"},
        {{"--simulate", "--trace", "pipe", "read", "1", "out.aex"},
         "Can't write pipe: not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string name = ::testing::PrintToString(c.args);
        const RunResult r = Run(c.args);
        EXPECT_NE(r.exitCode, kTimedOut) << name;
        EXPECT_NE(r.exitCode, 0) << name;
        ASSERT_EQ(r.errLines().size(), 1u) << name << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << name;
        EXPECT_TRUE(fs::is_fifo(path("pipe"))) << name;
    }
    EXPECT_FALSE(fs::exists(path("out.aex")));
}

// read-all's names are fixed, so in a shared folder anyone may plant links there; each is
// replaced by the file read-all writes, and the files they point to stay as they were.
TEST_F(FileSafety, ReadAllReplacesLinksPlantedAtItsNames) {
    const std::vector<uint8_t> victimBytes = {'k', 'e', 'e', 'p'};
    WriteAll(path("victim"), victimBytes);
    fs::create_directory(path("up"));
    const std::vector<fs::path> planted = {UploadFilePath(path("up"), 3),
                                           UploadGroupPath(path("up"))};
    for (const fs::path& link : planted) fs::create_symlink(path("victim"), link);

    const RunResult r = Run({"--simulate", "read-all", "up"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadAll(path("victim")), victimBytes);
    for (const fs::path& link : planted) {
        EXPECT_FALSE(fs::is_symlink(link)) << link;
        EXPECT_TRUE(fs::is_regular_file(link)) << link;
    }
    EXPECT_EQ(ReadPresetImage(planted[0]).bytes.size(), kImageSize);
    const auto group = ReadGroupFile(planted[1]);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ((*group)[3], fs::absolute(planted[0]).lexically_normal().string());
}

}  // namespace
}  // namespace kdsp::cli::clitest
