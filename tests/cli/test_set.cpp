// set: accepted edits change exactly their bytes, kept bits stay, refused commands leave the
// file byte for byte as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"

namespace kdsp::cli::clitest {
namespace {

using ::testing::HasSubstr;

// Runs the set command on a preset in a scratch directory and checks the file it leaves behind.
// Accepted commands are checked by making the same edit directly on an image in memory and
// comparing it with what was saved, so a stray change to another byte fails as well. Refused
// commands must leave the file exactly as it was and explain themselves in one line. Later tests
// cover what lies around the image, such as header, trailing bytes, links and permissions, and
// several runs at once.
std::string SignatureOf(const std::vector<uint8_t>& file) {
    return std::string(file.begin(), file.begin() + kPresetSignature.size());
}

// Each test gets its own fixture and so starts from a fresh default preset. Commands run inside
// the scratch directory and name the file without a path, which is why the expected messages say
// just a.aex. Set takes its arguments by value because it puts the command and file name in front
// of them.
class SetTest : public ::testing::Test {
  protected:
    void SetUp() override { WritePreset(file(), DefaultImage()); }
    std::filesystem::path file() const { return scratch.path("a.aex"); }
    RunResult Set(std::vector<std::string> assignments) {
        assignments.insert(assignments.begin(), {"set", "a.aex"});
        return RunKdsp(assignments, scratch.dir());
    }
    ScratchDir scratch;
};

// The edit is a function on an image rather than a list of bytes, so it can be applied to a fresh
// default image or, as in the concurrent test, piled onto one shared image.
struct Accepted {
    std::vector<std::string> assignments;
    std::function<void(ParameterImage&)> expected;  // the same edit, made on the bytes
};

TEST_F(SetTest, AcceptedEditsChangeExactlyTheirBytes) {
    // Band numbers in field names count from 0, so MicEq[2] starts two records after the first
    // band.
    const std::size_t micBand2 = offset::MicEq + 2 * eq_band::kSize;
    // Whole numbers are the stored values, in decimal or hex, so 0xB is 11. Several cases sit at
    // the end of a range, such as -240 and 359. Both echo delays are given in the first case
    // because EchoDelay alone would move EchoDelayB along with it. The checksum is an ordinary
    // field: 65535 is kept as given, and in the other cases its bytes stay at their defaults.
    const std::vector<Accepted> cases = {
        {{"EchoDelay=300", "EchoDelayB=300"},
         [](auto& im) {
             WriteU16(im, offset::EchoDelay, 300), WriteU16(im, offset::EchoDelayB, 300);
         }},
        {{"MicEq[2].Gain=-55"}, [&](auto& im) { WriteI16(im, micBand2 + eq_band::Gain, -55); }},
        {{"MicEq[2].Gain=-240", "MicEq[2].FreqIndex=359", "MicEq[2].QIndex=0"},
         [&](auto& im) {
             WriteI16(im, micBand2 + eq_band::Gain, -240);
             WriteU16(im, micBand2 + eq_band::FreqIndex, 359);
             WriteU8(im, micBand2 + eq_band::QIndex, 0);
         }},
        {{"SubLpf.Slope=1"}, [](auto& im) { WriteU8(im, offset::SubLpf + filter_rec::Slope, 1); }},
        {{"MicComp.Threshold=-20"},
         [](auto& im) { WriteI16(im, offset::MicComp + compressor_rec::Threshold, -20); }},
        {{"SurroundComp.RatioIndex=0xB"},
         [](auto& im) { WriteU8(im, offset::SurroundComp + compressor_rec::RatioIndex, 11); }},
        {{"Reserved661[1]=255"}, [](auto& im) { WriteU8(im, offset::Reserved661 + 1, 255); }},
        {{"MicEqB[14].EqReserved7=7"},
         [](auto& im) { WriteU8(im, offset::MicEqB + 14 * eq_band::kSize + 7, 7); }},
        {{"DelaySurroundR=25000"}, [](auto& im) { WriteU32(im, offset::DelaySurroundR, 25000); }},
        {{"MaxVolumeMusic=60", "MusicInput=4", "FbExLevel=0"},
         [](auto& im) {
             WriteU8(im, offset::MaxVolumeMusic, 60);
             WriteU8(im, offset::MusicInput, 4);
             WriteU8(im, offset::FbExLevel, 0);
         }},
        {{"ImageTag=0", "Checksum=65535"},
         [](auto& im) {
             WriteU8(im, offset::ImageTag, 0), WriteU16(im, offset::Checksum, 0xFFFF);
         }},
        // The later of two edits of one field wins.
        {{"SubDecay=10", "SubDecay=+20"}, [](auto& im) { WriteU8(im, offset::SubDecay, 20); }},
    };
    for (const Accepted& c : cases) {
        // Written anew for each case, since the expected image also starts from the defaults and
        // earlier edits would otherwise add up.
        WritePreset(file(), DefaultImage());
        const RunResult run = Set(c.assignments);
        ASSERT_EQ(run.exitCode, 0) << c.assignments[0] << ": " << run.err;
        EXPECT_EQ(run.out, "");
        ParameterImage expected = DefaultImage();
        c.expected(expected);
        // The whole image is compared, not just the edited field, so a write that spills into a
        // neighbouring byte fails.
        EXPECT_EQ(ReadPresetImage(file()).bytes, expected.bytes) << c.assignments[0];
    }
}

// The texts show prints, and numbers with their units, give the same bytes as the stored
// values; a band's type set in the same command limits its frequency.
TEST_F(SetTest, TextsAndUnitsAsShowPrintsThem) {
    const std::size_t band2 = offset::MicEq + 2 * eq_band::kSize;
    // A decimal point or a unit marks a value as shown rather than stored: -5.5 and -5.5dB both
    // become -55, the number a whole -55 would store directly. Delays shown in ms are stored a
    // thousand times larger, so 25ms is 25000. For a mix byte, off sets bit 7 above the level, so
    // "40 off" is 0x80 | 40 = 0xA8. Names of band types are taken with a hyphen or a space.
    const std::vector<Accepted> cases = {
        {{"MicEq[2].Gain=-5.5dB"}, [&](auto& im) { WriteI16(im, band2 + eq_band::Gain, -55); }},
        {{"MicEq[2].Gain=-5.5"}, [&](auto& im) { WriteI16(im, band2 + eq_band::Gain, -55); }},
        {{"MicEq[2].FreqIndex=1K02"},
         [&](auto& im) { WriteU16(im, band2 + eq_band::FreqIndex, 204); }},
        {{"MicEq[2].FreqIndex=4kHz"},
         [&](auto& im) { WriteU16(im, band2 + eq_band::FreqIndex, 275); }},
        {{"MicEq[2].FreqIndex=2000Hz"},
         [&](auto& im) { WriteU16(im, band2 + eq_band::FreqIndex, 239); }},
        {{"MicEq[2].QIndex=1.00"}, [&](auto& im) { WriteU8(im, band2 + eq_band::QIndex, 19); }},
        {{"MicEq[2].BandType=low-shelf", "MicEq[2].BandOn=bypassed"},
         [&](auto& im) {
             WriteU8(im, band2 + eq_band::BandType, kBandLowShelf);
             WriteU8(im, band2 + eq_band::BandOn, 0);
         }},
        {{"MusicInput=OPT"}, [](auto& im) { WriteU8(im, offset::MusicInput, 4); }},
        {{"FbExLevel=OFF"}, [](auto& im) { WriteU8(im, offset::FbExLevel, 0); }},
        {{"SubLpf.Slope=12dB", "SubLpf.FilterType=Bessel"},
         [](auto& im) {
             WriteU8(im, offset::SubLpf + filter_rec::Slope, 0);
             WriteU8(im, offset::SubLpf + filter_rec::FilterType, 1);
         }},
        {{"MicHpf.FreqIndex=125Hz"},
         [](auto& im) { WriteU16(im, offset::MicHpf + filter_rec::FreqIndex, 95); }},
        {{"MixCenterMic=40 off"}, [](auto& im) { WriteU8(im, offset::MixCenterMic, 0x80 | 40); }},
        {{"MainComp.RatioIndex=1:1.5", "MainComp.Threshold=-12dB"},
         [](auto& im) {
             WriteU8(im, offset::MainComp + compressor_rec::RatioIndex, 1);
             WriteI16(im, offset::MainComp + compressor_rec::Threshold, -12);
         }},
        {{"DelaySurroundR=25ms"}, [](auto& im) { WriteU32(im, offset::DelaySurroundR, 25000); }},
        {{"OutputSwitches=muted: Sub"}, [](auto& im) { WriteU8(im, offset::OutputSwitches, 8); }},
        {{"MicEq[2].BandType=high shelf", "MicEq[2].FreqIndex=1K00"},
         [&](auto& im) {
             WriteU8(im, band2 + eq_band::BandType, kBandHighShelf);
             WriteU16(im, band2 + eq_band::FreqIndex, 203);
         }},
    };
    for (const Accepted& c : cases) {
        WritePreset(file(), DefaultImage());
        const RunResult run = Set(c.assignments);
        ASSERT_EQ(run.exitCode, 0) << c.assignments[0] << ": " << run.err;
        // These values all fall on steps of their scales, so even a successful run has to stay
        // silent. A warning would mean the value was moved.
        EXPECT_EQ(run.err, "") << c.assignments[0];
        ParameterImage expected = DefaultImage();
        c.expected(expected);
        EXPECT_EQ(ReadPresetImage(file()).bytes, expected.bytes) << c.assignments[0];
    }
}

// A frequency between steps, or beyond what the band's type takes, goes to the nearest step
// the band takes, and the run says which.
TEST_F(SetTest, FrequenciesGoToTheNearestStepAndSaySo) {
    struct Case {
        std::vector<std::string> assignments;
        uint16_t index;
        std::string warning;
    };
    // The steps around 1 kHz are 203 (1000.0 Hz) and 204 (1019.4 Hz), with the middle near 1009.7
    // Hz. So 1010 Hz goes up and 1009 Hz goes down. The last case depends on the type set beside
    // it: a low shelf stops at step 275, 4000 Hz, while the default type takes steps up to 359.
    const std::vector<Case> cases = {
        {{"MicEq[2].FreqIndex=1010Hz"},
         204,
         "kdsp: warning: a.aex: MicEq[2].FreqIndex=1010Hz is no step of the scale; took the "
         "nearest, 1K02 (1019.4 Hz)\n"},
        {{"MicEq[2].FreqIndex=1.009kHz"},
         203,
         "kdsp: warning: a.aex: MicEq[2].FreqIndex=1.009kHz is no step of the scale; took the "
         "nearest, 1K00 (1000.0 Hz)\n"},
        {{"MicEq[2].BandType=low shelf", "MicEq[2].FreqIndex=8kHz"},
         275,
         "kdsp: warning: a.aex: MicEq[2].FreqIndex=8kHz is beyond what a low shelf band takes; "
         "took 4K00 (4000.0 Hz)\n"},
    };
    const std::size_t band2 = offset::MicEq + 2 * eq_band::kSize;
    for (const Case& c : cases) {
        WritePreset(file(), DefaultImage());
        const RunResult run = Set(c.assignments);
        ASSERT_EQ(run.exitCode, 0) << c.assignments.back() << ": " << run.err;
        // Moving a frequency is a success with a warning, not a refusal, so the exit code stays 0
        // and the text is compared in full.
        EXPECT_EQ(run.err, c.warning);
        EXPECT_EQ(ReadU16(ReadPresetImage(file()), band2 + eq_band::FreqIndex), c.index);
    }
}

// Levels live in bits 0..6 beside a switch bit; an edit of the level keeps the switch, and
// the mix bytes' source switch is set by name.
TEST_F(SetTest, EditsKeepTheBitsBesideTheValue) {
    struct Case {
        std::size_t at;
        uint8_t stored;
        std::string assignment;
        uint8_t expected;
    };
    // EchoLevel 0xAD is 0x80 with level 45, so level 46 gives 0xAE. In the mix bytes a set bit 7
    // means off, so "on" turns 0x80 + 12 into 12 and leaves the level alone. OutputSwitches takes
    // 0..63 and owns only the low six bits: writing 0 over 0xFF leaves 0xC0.
    const std::vector<Case> cases = {
        {offset::EchoLevel, 0xAD, "EchoLevel=46", 0xAE},
        {offset::MixCenterMic, 0x80 + 12, "MixCenterMic=30", 0x80 + 30},
        {offset::MixCenterMic, 0x80 + 12, "MixCenterMic=on", 12},
        {offset::MixMainMusic, 50, "MixMainMusic=off", 0x80 + 50},
        {offset::MainComp + compressor_rec::AttackIndex, 0x83, "MainComp.AttackIndex=4", 0x84},
        {offset::OutputSwitches, 0xC0, "OutputSwitches=5", 0xC5},
        {offset::OutputSwitches, 0xFF, "OutputSwitches=0", 0xC0},
    };
    for (const Case& c : cases) {
        ParameterImage image = DefaultImage();
        WriteU8(image, c.at, c.stored);
        WritePreset(file(), image);
        const RunResult run = Set({c.assignment});
        ASSERT_EQ(run.exitCode, 0) << c.assignment << ": " << run.err;
        EXPECT_EQ(ReadU8(ReadPresetImage(file()), c.at), c.expected) << c.assignment;
    }
}

// Moving the echo delay or pre-delay keeps its L-R offset, as the Echo page does: the second
// side's copy follows, held within its range.
TEST_F(SetTest, EchoDelaysKeepTheirLeftRightOffset) {
    struct Case {
        uint16_t delay, delayB, preDelay, preDelayB;
        std::vector<std::string> assignments;
        uint16_t expectDelayB, expectPreDelayB;
    };
    // The offset is the second side minus the first, taken from the stored values. With 196 and
    // 146 it is -50, so a delay of 200 gives 150, and a delay of 20 would give -30 and is held at
    // 0. With 196 and 295 it is +99, so 250 would give 349 and is held at 300. An EchoDelayB named
    // in the same command wins over the offset, whichever of the two comes first.
    const std::vector<Case> cases = {
        {196, 196, 0, 5, {"EchoDelay=250"}, 250, 5},
        {196, 146, 0, 5, {"EchoDelay=200"}, 150, 5},
        {196, 146, 0, 5, {"EchoDelay=20"}, 0, 5},
        {196, 295, 0, 5, {"EchoDelay=250"}, 300, 5},
        {196, 196, 0, 5, {"EchoPreDelay=10"}, 196, 15},
        {196, 196, 100, 0, {"EchoPreDelay=50"}, 196, 0},
        {196, 196, 0, 5, {"EchoDelay=200", "EchoDelayB=100"}, 100, 5},
        {196, 196, 0, 5, {"EchoDelayB=100", "EchoDelay=200"}, 100, 5},
    };
    for (const Case& c : cases) {
        ParameterImage image = DefaultImage();
        WriteU16(image, offset::EchoDelay, c.delay);
        WriteU16(image, offset::EchoDelayB, c.delayB);
        WriteU16(image, offset::EchoPreDelay, c.preDelay);
        WriteU16(image, offset::EchoPreDelayB, c.preDelayB);
        WritePreset(file(), image);
        const RunResult run = Set(c.assignments);
        ASSERT_EQ(run.exitCode, 0) << c.assignments[0] << ": " << run.err;
        const ParameterImage after = ReadPresetImage(file());
        EXPECT_EQ(ReadU16(after, offset::EchoDelayB), c.expectDelayB) << c.assignments[0];
        EXPECT_EQ(ReadU16(after, offset::EchoPreDelayB), c.expectPreDelayB) << c.assignments[0];
    }
}

// The message is only a part of the expected error line, so a case spells out just the words that
// matter to it.
struct Refused {
    std::vector<std::string> assignments;
    const char* message;
};

TEST_F(SetTest, RefusedCommandsLeaveTheFileUntouched) {
    // Most range cases lie one step outside the range, as 121 and -241 do for a gain of -240..120.
    // The twenty-digit delay is too large for 64 bits and has to be refused, not wrapped round.
    // Values with a unit are held to the steps shown: -5.55dB is -55.5 tenths, between -56 and
    // -55, and 25.5ms is refused although 25500 would fit the stored range. In the last two cases
    // a good assignment stands before or after a bad one, so nothing may be written until all have
    // been checked.
    const std::vector<Refused> cases = {
        {{"Foo=1"}, "unknown field 'Foo'"},
        {{"MicEq[15].Gain=0"}, "unknown field 'MicEq[15].Gain'"},
        {{"MicEq[2].Gain=121"}, "outside the range -240..120"},
        {{"MicEq[2].Gain=-241"}, "outside the range -240..120"},
        {{"MicEq[2].FreqIndex=360"}, "outside the range 0..359"},
        {{"EchoDelay=301"}, "outside the range 0..300"},
        {{"MicComp.Threshold=23"}, "outside the range -20..22"},
        {{"MainComp.AttackIndex=7"}, "outside the range 0..6"},
        {{"MixMainMusic=51"}, "outside the range 0..50"},
        {{"MaxVolumeEffect=81"}, "outside the range 0..80"},
        {{"OutputSwitches=64"}, "outside the range 0..63"},
        {{"DelayMainL=100001"}, "outside the range 0..100000"},
        {{"SubLpf.Slope=4"}, "outside the range 0..3"},
        {{"Reserved661[0]=256"}, "outside the range 0..255"},
        {{"EchoDelay=99999999999999999999"}, "not a whole number"},
        {{"EchoDelay=12.5"}, "EchoDelay=12.5 lies between the steps 12 ms and 13 ms"},
        {{"EchoDelay="}, "not a whole number"},
        {{"EchoLevel=off"}, "not a whole number"},
        {{"MicEq[2].Gain=--5"}, "not a whole number"},
        {{"MicEq[2].Gain=+-5"}, "not a whole number"},
        {{"MicEq[2].Gain=0x-5"}, "not a whole number"},
        {{"MicEq[2].Gain=--9223372036854775808"}, "not a whole number"},
        {{"EchoDelay"}, "is not NAME=VALUE"},
        // Values as show prints them, or in the field's unit, that fall between steps or
        // beyond the ends name them.
        {{"MicEq[2].Gain=-5.55dB"}, "lies between the steps -5.6 dB and -5.5 dB"},
        {{"MicEq[2].Gain=-30dB"}, "outside the range -24.0 dB to +12.0 dB"},
        {{"MicEq[2].QIndex=0.52"}, "between the steps 0.50 oct and 0.55 oct"},
        {{"MicEq[2].FreqIndex=30kHz"}, "outside the range 20.0 (20.1 Hz) to 22K2 (22159.0 Hz)"},
        {{"DelayMainL=25.5ms"}, "between the steps 25 ms and 26 ms"},
        {{"MusicInput=HDMI"},
         "MusicInput=HDMI is not a whole number (range 0..4) nor a value "
         "as show prints it (now DVD)"},
        {{"MicEq[2].Gain=5Hz"}, "not a whole number"},
        // One bad assignment refuses the whole command, wherever it stands.
        {{"EchoDelay=250", "MicEq[2].Gain=500"}, "MicEq[2].Gain=500 is outside the range"},
        {{"Bad=1", "EchoDelay=250"}, "unknown field 'Bad'"},
    };
    ParameterImage image = DefaultImage();
    // Marks a reserved byte, so that the file is not simply a copy of the default image.
    WriteU8(image, offset::Reserved693, 0x5A);
    WritePreset(file(), image);
    // Taken once for all the cases. The file is not restored between them, so a change made by one
    // would show up in the next ones too.
    const std::vector<uint8_t> before = ReadAll(file());
    for (const Refused& c : cases) {
        const RunResult run = Set(c.assignments);
        EXPECT_EQ(run.exitCode, 2) << c.assignments[0];
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_THAT(run.err, HasSubstr("a.aex: ")) << c.assignments[0];
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.assignments[0];
        EXPECT_EQ(ReadAll(file()), before) << c.assignments[0];
    }
    // Nothing was left behind beside the file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.dir()),
                            std::filesystem::directory_iterator()),
              1);
}

// The header is written back as it was read: the signature is not checked when loading, so a
// file may carry another one, and the reserved bytes are the writer's.
TEST_F(SetTest, RewriteKeepsTheHeaderAsRead) {
    auto bytes = EncodePresetFile(DefaultImage());
    const std::string signature = "OTHER_V9\x01";
    // Only the start of the file is overwritten, so the image behind the header stays valid.
    std::copy(signature.begin(), signature.end(), bytes.begin());
    bytes[kPresetReservedOffset] = 0x12;
    std::vector<uint8_t> original(bytes.begin(), bytes.end());
    WriteAll(file(), original);

    const RunResult run = Set({"EchoDelay=250"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> after = ReadAll(file());
    // Has to stop the test on failure, because the comparison below reads kPresetHeaderSize bytes
    // from the new file without checking its length.
    ASSERT_EQ(after.size(), kPresetFileSize);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + kPresetHeaderSize, after.begin()));
    EXPECT_EQ(ReadU16(ReadPresetImage(file()), offset::EchoDelay), 250);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.dir()),
                            std::filesystem::directory_iterator()),
              1);
}

// A file marked read-only is refused the same way whichever header it carries.
TEST_F(SetTest, ReadOnlyFileIsNotReplaced) {
    const auto editorHeader = EncodePresetFile(DefaultImage());
    auto foreignHeader = editorHeader;
    const std::string signature = "OTHER_V9\x01";
    std::copy(signature.begin(), signature.end(), foreignHeader.begin());
    for (const auto& bytes : {editorHeader, foreignHeader}) {
        const std::vector<uint8_t> original(bytes.begin(), bytes.end());
        // The first round leaves the file read-only, and writing to it again would fail. Removing
        // it depends on the rights of the directory, not on those of the file.
        std::filesystem::remove(file());
        WriteAll(file(), original);
        // Replaces the whole set of permissions, which takes the owner's write right away. A
        // rename over the file would still succeed, since that needs only a writable directory, so
        // the refusal has to come from looking at the file itself.
        std::filesystem::permissions(
            file(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        const RunResult run = Set({"EchoDelay=250"});
        EXPECT_EQ(run.exitCode, 2) << SignatureOf(original);
        EXPECT_EQ(run.err, "kdsp: Can't write a.aex\n") << SignatureOf(original);
        EXPECT_EQ(ReadAll(file()), original) << SignatureOf(original);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.dir()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST_F(SetTest, RewriteKeepsTheFileBehindALink) {
    // The target is relative and is resolved from the directory of the link, where a.aex stands.
    std::filesystem::create_symlink("a.aex", scratch.path("link.aex"));
    const RunResult run = RunKdsp({"set", "link.aex", "SubDecay=9"}, scratch.dir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // is_symlink looks at the link and not at its target. A rename onto the link's own name would
    // have put a regular file in its place and left a.aex with the old value.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.path("link.aex")));
    EXPECT_EQ(ReadU8(ReadPresetImage(file()), offset::SubDecay), 9);
}

// Another tool may keep more after the image; a rewrite changes the image and nothing else.
TEST_F(SetTest, RewriteKeepsEveryByteAfterTheImage) {
    const auto preset = EncodePresetFile(DefaultImage());
    std::vector<uint8_t> original(preset.begin(), preset.end());
    // Multiplying by 7 and keeping the low byte runs through all 256 values before repeating, so
    // bytes that were lost, moved or blanked would not match.
    for (int i = 0; i < 300; ++i) original.push_back(static_cast<uint8_t>(i * 7));
    WriteAll(file(), original);

    const RunResult run = Set({"SubDecay=9"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<uint8_t> expected = original;
    // Field offsets count from the start of the image, so the header size is added to find the
    // byte in the file.
    expected[kPresetHeaderSize + offset::SubDecay] = 9;
    EXPECT_EQ(ReadAll(file()), expected);
}

// Beyond what set reads, keeping the rest is impossible: the file is refused whole.
TEST_F(SetTest, FileLongerThanItReadsIsRefused) {
    const auto preset = EncodePresetFile(DefaultImage());
    std::vector<uint8_t> original(preset.begin(), preset.end());
    // One byte over the limit of 65536. The preset stays intact at the front, so only the length
    // can be the reason for the refusal.
    original.resize(64 * 1024 + 1, 0x5A);
    WriteAll(file(), original);

    const RunResult run = Set({"SubDecay=9"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("a.aex: longer than 65536 bytes: not rewritten"));
    EXPECT_EQ(ReadAll(file()), original);
    // The limit holds for rewriting alone: reading the same file still works, as the extra bytes
    // need not be kept.
    EXPECT_EQ(RunKdsp({"show", "a.aex"}, scratch.dir()).exitCode, 0) << "still shown";
}

// Runs at the same time on one file each hold the file from their read to their rename, so
// every edit reaches the file.
TEST_F(SetTest, ConcurrentRunsKeepEveryEdit) {
    const std::size_t micBand2 = offset::MicEq + 2 * eq_band::kSize;
    // Each edit touches bytes of its own, so the result is the same in whatever order the runs
    // finish. If two runs read the file before either had written it, the later rename would drop
    // the other's edit, and that field would still hold its default here.
    const std::vector<Accepted> edits = {
        {{"MicEq[2].Gain=-55"}, [&](auto& im) { WriteI16(im, micBand2 + eq_band::Gain, -55); }},
        {{"SubLpf.Slope=1"}, [](auto& im) { WriteU8(im, offset::SubLpf + filter_rec::Slope, 1); }},
        {{"MicComp.Threshold=-20"},
         [](auto& im) { WriteI16(im, offset::MicComp + compressor_rec::Threshold, -20); }},
        {{"Reserved661[1]=255"}, [](auto& im) { WriteU8(im, offset::Reserved661 + 1, 255); }},
        {{"DelaySurroundR=25000"}, [](auto& im) { WriteU32(im, offset::DelaySurroundR, 25000); }},
        {{"MaxVolumeMusic=60"}, [](auto& im) { WriteU8(im, offset::MaxVolumeMusic, 60); }},
        {{"MusicInput=4"}, [](auto& im) { WriteU8(im, offset::MusicInput, 4); }},
        {{"SubDecay=20"}, [](auto& im) { WriteU8(im, offset::SubDecay, 20); }},
    };
    ParameterImage expected = DefaultImage();
    std::vector<std::vector<std::string>> runs;
    for (const Accepted& edit : edits) {
        // All the edits go onto one image, unlike in the tests above, where each case starts from
        // the defaults.
        edit.expected(expected);
        runs.push_back({"set", "a.aex", edit.assignments[0]});
    }
    for (const RunResult& run : RunKdspTogether(runs, scratch.dir())) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
    const ParameterImage after = ReadPresetImage(file());
    // Compared byte by byte so that a failure gives the offset, which tells whose edit was lost.
    for (std::size_t i = 0; i < kImageSize; ++i) {
        EXPECT_EQ(after.bytes[i], expected.bytes[i]) << "byte " << i;
    }
}

}  // namespace
}  // namespace kdsp::cli::clitest
