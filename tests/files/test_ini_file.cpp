#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "files/ini_file.h"
#include "tests/files/test_ini_support.h"
#include "tests/support/file_size_limit.h"

namespace kdsp {
namespace {

namespace fs = std::filesystem;
using namespace test;  // scratch folders and file contents
using testing::HasSubstr;

// The kind of file the Windows program leaves beside itself: CRLF line ends, a comment, a
// line that is no key, keys in their own spelling, a path full of backslashes.
constexpr std::string_view kWindowsIni =
    "; KDSP Editor settings\r\n"
    "[Config]\r\n"
    "Logo=1\r\n"
    "GroupIni = C:\\Presets\\new\\Upload.set \r\n"
    "this line is not a key\r\n"
    "\r\n"
    "; colours of the next section\r\n"
    "[Colours]\r\n"
    "back=\"#000000\"\r\n"
    "trail=C:\\\r\n"
    "[config]\r\n"
    "Logo=2\r\n";

TEST(IniRead, ValuesAreLiteralAndNamesIgnoreCase) {
    const IniFile ini = IniFile::FromText(kWindowsIni);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Config", "groupini", "C:\\Presets\\new\\Upload.set"},  // blanks around dropped
        {"CONFIG", "GROUPINI", "C:\\Presets\\new\\Upload.set"},
        {"colours", "trail", "C:\\"},    // a final backslash continues nothing
        {"Colours", "back", "#000000"},  // one pair of quotes removed
        {"Config", "Logo", "1"},         // the first of two same-named sections wins
        {"Config", "this line is not a key", std::nullopt},
        {"Config", "; KDSP Editor settings", std::nullopt},
        {"Config", "missing", std::nullopt},
        {"Nowhere", "Logo", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.Value(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
}

TEST(IniRead, IntegersAsTheWindowsProgramReadsThem) {
    struct Case {
        const char* value;
        int expected;
    };
    const std::vector<Case> cases = {
        {"1", 1},     {" 42 ", 42},  {"-7", -7},          {"+3", 3},        {"$1F", 31},
        {"0x10", 16}, {"", 99},      {"abc", 99},         {"1 ; note", 99}, {"12abc", 99},
        {"--1", 99},  {"0x", 99},    {"99999999999", 99}, {"0x-5", 99},     {"$-5", 99},
        {"+-1", 99},  {"-$10", -16},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::FromText(std::string("[Config]\nLogo=") + c.value + "\n");
        EXPECT_EQ(ini.IntValue("config", "logo", 99), c.expected) << "'" << c.value << "'";
    }
    EXPECT_EQ(IniFile::FromText("").IntValue("Config", "Logo", 0), 0);
}

// Windows ends a line at CR LF, LF or a CR alone; a file saved by an old Mac tool or cut
// by hand mixes them.
TEST(IniRead, EveryKindOfLineEndEndsALine) {
    struct Case {
        const char* text;
        const char* key;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"[Config]\rLogo=1\r", "Logo", "1"},  // a bare CR ending the file
        {"[Config]\rLogo=1\rgroupini=a.set", "groupini", "a.set"},
        {"[Config]\r\nLogo=1\r\n", "Logo", "1"},
        {"[Config]\nLogo=1", "Logo", "1"},
        {"[Config]\r\rLogo=1\n\r", "Logo", "1"},     // empty lines of either kind
        {"[Config]\n\rLogo=1\r\n", "Logo", "1"},     // LF CR is two line ends
        {"[Config]Logo=1\r", "Logo", std::nullopt},  // still one line: a header
        {"[Other]\rx=1\r[Config]\rLogo=2\r", "Logo", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile::FromText(c.text).Value("Config", c.key), c.expected)
            << testing::PrintToString(std::string(c.text));
    }
}

TEST(IniWrite, EachLineKeepsItsOwnEnding) {
    IniFile ini = IniFile::FromText("[GroupSet]\rfile0=a.aex\r\nfile1=b.aex\nx=1");
    ASSERT_TRUE(ini.SetValue("GroupSet", "file0", "c.aex"));
    ASSERT_TRUE(ini.SetValue("GroupSet", "file1", "d.aex"));
    ASSERT_TRUE(ini.SetValue("GroupSet", "file2", "e.aex"));
    // An added line takes the file's first line end; the last line gets one to stand on.
    EXPECT_EQ(ini.Text(), "[GroupSet]\rfile0=c.aex\r\nfile1=d.aex\nx=1\rfile2=e.aex\r");
    EXPECT_EQ(IniFile::FromText(ini.Text()).Value("GroupSet", "file2"), "e.aex");
}

TEST(IniWrite, ChangesOneLineAndKeepsEveryOtherByte) {
    IniFile ini = IniFile::FromText(kWindowsIni);
    ASSERT_TRUE(ini.SetValue("config", "GROUPINI", "D:\\sets\\a.set"));
    std::string expected{kWindowsIni};
    const std::string oldLine = "GroupIni = C:\\Presets\\new\\Upload.set \r\n";
    expected.replace(expected.find(oldLine), oldLine.size(), "GroupIni = D:\\sets\\a.set\r\n");
    EXPECT_EQ(ini.Text(), expected);
}

TEST(IniWrite, NewKeysGoAfterTheSectionsLastKeyAndNewSectionsAtTheEnd) {
    IniFile ini = IniFile::FromText("[A]\nx=1\n\n; about B\n[B]\ny=2");
    ASSERT_TRUE(ini.SetValue("a", "z", "3"));
    ASSERT_TRUE(ini.SetValue("C", "w", "4"));
    EXPECT_EQ(ini.Text(), "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n[C]\nw=4\n");

    IniFile empty = IniFile::FromText("");
    ASSERT_TRUE(empty.SetValue("GroupSet", "file0", ""));
    EXPECT_EQ(empty.Value("GroupSet", "file0"), "");
    EXPECT_THAT(empty.Text(), HasSubstr("[GroupSet]"));
    EXPECT_THAT(empty.Text(), HasSubstr("file0=\n"));
}

TEST(IniWrite, AnyValueReadsBackAsWritten) {
    // Blanks at the ends and surrounding quotes would be stripped by a reader: such values
    // get one more pair of quotes, which is what the Windows reader takes off again.
    const std::vector<std::string> values = {
        "plain",      "C:\\a b\\c.aex", "",       " lead", "trail ",
        "\"quoted\"", "'single'",       "\"open", "a=b;c", "\\\\server\\share\\",
    };
    for (const auto& value : values) {
        IniFile ini = IniFile::FromText("[S]\nk=old\n");
        ASSERT_TRUE(ini.SetValue("S", "k", value)) << value;
        EXPECT_EQ(IniFile::FromText(ini.Text()).Value("s", "K"), value) << "'" << value << "'";
    }
}

TEST(IniWrite, RefusesWhatTheFormatCannotHoldAndChangesNothing) {
    const std::string text = "[S]\nk=1\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"S", "k", "two\nlines"}, {"S", "k", "cr\r"}, {"S", "a=b", "1"},
        {"S", "", "1"},           {"", "k", "1"},     {"S]", "k", "1"},
        {"S", ";k", "1"},         {"S", "[k", "1"},   {"S", " k", "1"},
    };
    for (const Case& c : cases) {
        IniFile ini = IniFile::FromText(text);
        EXPECT_FALSE(ini.SetValue(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(ini.Text(), text);
    }
}

TEST(IniFileOnDisk, SaveReplacesThroughATemporaryFile) {
    const fs::path dir = ScratchDir();
    const fs::path file = dir / "KdspEditor.ini";
    WriteAll(file, kWindowsIni);

    EXPECT_EQ(WriteIniValue(file, "Config", "groupini", "/home/u/Upload.set"), "");
    EXPECT_EQ(ReadIniValue(file, "CONFIG", "GroupIni"), "/home/u/Upload.set");
    EXPECT_THAT(ReadAll(file), HasSubstr("this line is not a key\r\n"));
    EXPECT_EQ(EntryCount(dir), 1) << "no temporary file left behind";

    // A missing file is created; its parent folder must exist.
    EXPECT_EQ(WriteIniValue(dir / "new.ini", "Config", "Logo", "1"), "");
    EXPECT_EQ(ReadIniValue(dir / "new.ini", "Config", "Logo"), "1");
    EXPECT_NE(WriteIniValue(dir / "no" / "such.ini", "Config", "Logo", "1"), "");
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(IniFileOnDisk, AFailedSaveLeavesWhatWasThere) {
    const fs::path dir = ScratchDir();
    // A folder where the file should be: the rename at the end cannot replace it.
    const fs::path blocked = dir / "blocked.ini";
    fs::create_directory(blocked);
    WriteAll(blocked / "inside", "keep");
    IniFile ini = IniFile::FromText("[Config]\nLogo=1\n");
    EXPECT_THAT(ini.Save(blocked), HasSubstr(blocked.string()));
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(ReadAll(blocked / "inside"), "keep");
    EXPECT_EQ(EntryCount(dir), 1) << "no temporary file left behind";
}

TEST(IniFileOnDisk, LoadTellsMissingFromUnreadable) {
    const fs::path dir = ScratchDir();
    IniFile ini;
    EXPECT_EQ(ini.Load(dir / "absent.ini"), IniFile::LoadStatus::Missing);
    EXPECT_EQ(ini.Load(dir), IniFile::LoadStatus::Unreadable);
    // Writing one key must not replace a file it could not read.
    EXPECT_THAT(WriteIniValue(dir, "Config", "Logo", "1"), HasSubstr("Can't read"));
    WriteAll(dir / "bom.ini", "\xEF\xBB\xBF[Config]\r\nLogo=1\r\n");
    ASSERT_EQ(ini.Load(dir / "bom.ini"), IniFile::LoadStatus::Loaded);
    EXPECT_EQ(ini.IntValue("Config", "Logo", 0), 1);
    EXPECT_EQ(WriteIniValue(dir / "bom.ini", "Config", "Logo", "0"), "");
    EXPECT_EQ(ReadAll(dir / "bom.ini"), "\xEF\xBB\xBF[Config]\r\nLogo=0\r\n");
}

// The disk cuts the save short (here a file-size limit): the old file stays byte for byte
// and the error names the file.
TEST(IniFileOnDisk, ASaveCutShortByTheDiskLeavesTheOldFile) {
    const fs::path dir = ScratchDir();
    const fs::path file = dir / "KdspEditor.ini";
    WriteAll(file, kWindowsIni);
    const std::string longValue(20000, 'x');
    EXPECT_TRUE(test::UnderFileSizeLimit(64, [&] {
        return WriteIniValue(file, "Config", "groupini", longValue) ==
               "Can't write " + file.string();
    }));
    EXPECT_EQ(ReadAll(file), kWindowsIni);
    EXPECT_EQ(EntryCount(dir), 1) << "no temporary file left behind";
}

// A FIFO in the INI file's place would block the reader for ever, and the editor with it.
TEST(IniFileOnDisk, AFifoIsUnreadableAtOnceAndNotReplaced) {
    const fs::path fifo = ScratchDir() / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    IniFile ini;
    EXPECT_EQ(ini.Load(fifo), IniFile::LoadStatus::Unreadable);
    EXPECT_EQ(ReadIniValue(fifo, "Config", "Logo"), "");
    EXPECT_THAT(WriteIniValue(fifo, "Config", "Logo", "1"), HasSubstr("Can't read"));
    EXPECT_NE(IniFile::FromText("[a]\n").Save(fifo), "");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace kdsp
