// show: the JSON keys and the page texts beside the raw values, the grouped listing, and the
// files the editor would refuse to load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/parameter_image.h"
#include "core/preset_file.h"

namespace kdsp::cli::clitest {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

class ShowTest : public ::testing::Test {
  protected:
    json ShowJson(const ParameterImage& image) {
        WritePreset(scratch.path("a.aex"), image);
        const RunResult run = RunKdsp({"show", "a.aex", "--json"}, scratch.dir());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return json::parse(run.out);
    }
    ScratchDir scratch;
};

struct Expect {
    const char* pointer;
    json value;
};

void ExpectAll(const json& doc, const std::vector<Expect>& cases) {
    for (const Expect& c : cases) {
        const json::json_pointer pointer(c.pointer);
        ASSERT_TRUE(doc.contains(pointer)) << c.pointer;
        EXPECT_EQ(doc.at(pointer), c.value) << c.pointer;
    }
}

TEST_F(ShowTest, DefaultImageValuesAndTexts) {
    ExpectAll(ShowJson(DefaultImage()), {
                                            {"/header/signature", "M62_V1.0 "},
                                            {"/header/kind", 1},
                                            {"/header/magic", 0x11223385},
                                            {"/image/ImageTag", 0xF1},
                                            {"/image/MusicInput", 2},
                                            {"/image/MusicInput_text", "DVD"},
                                            {"/image/FbExLevel_text", "2"},
                                            {"/image/MixCenterEcho_text", "0 on"},
                                            {"/image/MicEq/0/BandType_text", "low shelf"},
                                            {"/image/MicEq/0/FreqIndex_text", "62.5"},
                                            {"/image/MicEq/6/FreqIndex", 203},
                                            {"/image/MicEq/6/FreqIndex_text", "1K00"},
                                            {"/image/MicEq/14/BandType_text", "high shelf"},
                                            {"/image/MusicEq/1/FreqIndex_text", "125"},
                                            {"/image/MicEq/3/QIndex_text", "0.50"},
                                            {"/image/MicEq/3/Gain_text", "+0.0"},
                                            {"/image/MicHpf/FreqIndex_text", "OFF"},
                                            {"/image/CenterLpf/FreqIndex", 359},
                                            {"/image/CenterLpf/FreqIndex_text", "OFF"},
                                            {"/image/SubLpf/FreqIndex_text", "250"},
                                            {"/image/EchoLpf/FreqIndex_text", "16K0"},
                                            {"/image/SubLpf/FilterType_text", "Linkwitz-Riley"},
                                            {"/image/SubLpf/Slope_text", "24dB"},
                                            {"/image/MicComp/AttackIndex_text", "10ms"},
                                            {"/image/MicComp/ReleaseIndex_text", "8X"},
                                            {"/image/MicComp/RatioIndex_text", "1:1"},
                                            {"/image/MicComp/Threshold", 22},
                                            {"/image/MicComp/CompReserved6", {0, 0}},
                                            {"/image/DelayMainL_text", "0 ms"},
                                            {"/image/EchoDelay", 196},
                                            {"/image/EchoDelayB_text", "Delay L-R 0"},
                                            {"/image/EchoPreDelayB", 5},
                                            {"/image/EchoPreDelayB_text", "PreDelay L-R 0"},
                                            {"/image/OutputSwitches_text", "none muted"},
                                            {"/image/Reserved693", {0, 0, 0, 0, 0}},
                                            {"/image/Reserved688", 90},
                                        });
}

// Values the default image never holds: negative gains, the far ends of the scales, the
// switch bits beside the levels, and steps beyond the text tables that only a file can bring.
TEST_F(ShowTest, EditedValuesAndTexts) {
    ParameterImage image = DefaultImage();
    WriteI16(image, offset::MicEq + 2 * eq_band::kSize + eq_band::Gain, -5);
    WriteU8(image, offset::MicEq + 2 * eq_band::kSize + eq_band::QIndex, 59);
    WriteU8(image, offset::MicEq + 2 * eq_band::kSize + eq_band::BandOn, 0);
    WriteI16(image, offset::MainEq + eq_band::Gain, -240);
    WriteU16(image, offset::MainHpf + filter_rec::FreqIndex, 359);
    WriteU16(image, offset::CenterLpf + filter_rec::FreqIndex, 0);  // a low-pass is off at 359
    WriteU8(image, offset::CenterLpf + filter_rec::Slope, 3);
    WriteU8(image, offset::CenterLpf + filter_rec::FilterType, 1);
    WriteU8(image, offset::MixCenterMic, 0x80 + 12);
    WriteU8(image, offset::EchoLevel, 0xAD);
    WriteU32(image, offset::DelaySurroundR, 25000);
    WriteU8(image, offset::OutputSwitches, 0xC0 | 0x09);
    WriteU8(image, offset::MusicInput, 4);
    WriteU8(image, offset::FbExLevel, 0);
    WriteU8(image, offset::MainComp + compressor_rec::AttackIndex, 0x83);
    WriteU8(image, offset::MainComp + compressor_rec::ReleaseIndex, 9);
    WriteU8(image, offset::MainComp + compressor_rec::RatioIndex, 11);
    WriteI16(image, offset::MainComp + compressor_rec::Threshold, -20);
    WriteU16(image, offset::EchoDelay, 250);
    WriteU16(image, offset::EchoDelayB, 300);
    ExpectAll(ShowJson(image), {
                                   {"/image/MicEq/2/Gain", -5},
                                   {"/image/MicEq/2/Gain_text", "-0.5"},
                                   {"/image/MicEq/2/QIndex_text", "3.00"},
                                   {"/image/MicEq/2/BandOn_text", "bypassed"},
                                   {"/image/MainEq/0/Gain_text", "-24.0"},
                                   {"/image/MainHpf/FreqIndex_text", "22K2"},
                                   {"/image/CenterLpf/FreqIndex_text", "20.0"},
                                   {"/image/CenterLpf/Slope_text", "48dB"},
                                   {"/image/CenterLpf/FilterType_text", "Bessel"},
                                   {"/image/MixCenterMic", 0x80 + 12},
                                   {"/image/MixCenterMic_text", "12 off"},
                                   {"/image/EchoLevel", 0xAD},
                                   {"/image/EchoLevel_text", "45"},
                                   {"/image/DelaySurroundR", 25000},
                                   {"/image/DelaySurroundR_text", "25 ms"},
                                   {"/image/OutputSwitches_text", "muted: Main L, Sub"},
                                   {"/image/MusicInput_text", "OPT"},
                                   {"/image/FbExLevel_text", "OFF"},
                                   {"/image/MainComp/AttackIndex", 0x83},
                                   {"/image/MainComp/AttackIndex_text", "10ms"},
                                   {"/image/MainComp/ReleaseIndex_text", "out of range"},
                                   {"/image/MainComp/RatioIndex_text", "1:INF"},
                                   {"/image/MainComp/Threshold_text", "-20"},
                                   {"/image/EchoDelayB_text", "Delay L-R -50"},
                               });
}

// A file can hold any byte anywhere: every command still reads it, and texts outside a
// table or scale say so instead of indexing past it.
TEST_F(ShowTest, ImageOfAllOnesIsShownAndCharted) {
    ParameterImage image;
    image.bytes.fill(0xFF);
    ExpectAll(ShowJson(image), {
                                   {"/image/MicEq/0/FreqIndex", 65535},
                                   {"/image/MicEq/0/FreqIndex_text", "out of range"},
                                   {"/image/MicEq/0/BandType_text", "out of range"},
                                   {"/image/MicEq/0/Gain_text", "-0.1"},
                                   {"/image/SubLpf/FreqIndex_text", "out of range"},
                                   {"/image/MicComp/AttackIndex_text", "out of range"},
                                   {"/image/MicComp/RatioIndex_text", "out of range"},
                                   {"/image/MusicInput_text", "out of range"},
                                   {"/image/FbExLevel_text", "out of range"},
                                   {"/image/MixMainMusic_text", "127 off"},
                               });
    for (const char* page :
         {"mic", "music", "echo", "reverb", "main", "center", "surround", "sub"}) {
        const RunResult run = RunKdsp({"response", "a.aex", page}, scratch.dir());
        EXPECT_EQ(run.exitCode, 0) << page << ": " << run.err;
        EXPECT_EQ(run.outLines().size(), 363u) << page;
    }
    EXPECT_EQ(RunKdsp({"show", "a.aex"}, scratch.dir()).exitCode, 0);
}

// The image keys are exactly the field names, and only the values a page shows carry a text.
TEST_F(ShowTest, ImageKeysAreTheFieldNames) {
    const json image = ShowJson(DefaultImage()).at("image");
    std::set<std::string> keys;
    for (const auto& [key, value] : image.items()) {
        if (!key.ends_with("_text")) keys.insert(key);
    }
    std::set<std::string> names;
    for (const FieldInfo& field : FieldMap()) names.insert(std::string(field.name));
    EXPECT_EQ(keys, names);

    EXPECT_EQ(image.at("MicEq").size(), 15u);
    EXPECT_EQ(image.at("MusicEq").size(), 7u);
    EXPECT_EQ(image.at("SurroundEq").size(), 5u);
    for (const char* key : {"MusicInput_text", "MixSurroundRev_text", "SubDecay_text",
                            "ReverbPreDelay_text", "EchoDelayB_text"}) {
        EXPECT_TRUE(image.contains(key)) << key;
    }
    for (const char* key : {"ImageTag_text", "StatusFlags_text", "Checksum_text", "EchoLevelB_text",
                            "MixSubEcho_text", "Reserved685_text"}) {
        EXPECT_FALSE(image.contains(key)) << key;
    }
    EXPECT_FALSE(image.at("MicEqB").at(0).contains("Gain_text"));
    EXPECT_FALSE(image.at("MicEq").at(0).contains("EqReserved7_text"));
}

TEST_F(ShowTest, ListingGroupsByPageWithUnusedBytesInHex) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    const RunResult run = RunKdsp({"show", "a.aex"}, scratch.dir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> titles = {"Main page",        "Mic EQ",
                                             "Music EQ",         "Echo",
                                             "Reverb",           "Main Output",
                                             "Center Output",    "Surround Output",
                                             "Subwoofer Output", "Unused and reserved"};
    std::size_t at = 0;
    for (const std::string& title : titles) {
        at = run.out.find("\n" + title + "\n", at);
        ASSERT_NE(at, std::string::npos) << title;
    }
    const std::string mainPage = run.out.substr(0, run.out.find("\nMic EQ\n"));
    EXPECT_THAT(mainPage, HasSubstr("MixMainMusic"));
    EXPECT_THAT(mainPage, Not(HasSubstr("MixSubEcho")));
    const std::string echo = run.out.substr(run.out.find("\nEcho\n"), 2000);
    EXPECT_THAT(echo, HasSubstr("EchoEq[2].FreqIndex"));
    const std::string unused = run.out.substr(run.out.find("\nUnused and reserved\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("ImageTag +0xF1\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("MicEqB\\[0\\]\\.FreqIndex +0x003B\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("Reserved693 +00 00 00 00 00\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("Checksum +0x0000\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("MicEq\\[6\\]\\.FreqIndex +203  1K00\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("MicComp\\.RatioIndex +0  1:1\n"));
}

struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: the file does not exist
    const char* message;
};

std::vector<uint8_t> PresetBytes(std::size_t keep, std::size_t patchAt = 0, uint8_t patch = 0) {
    const auto encoded = EncodePresetFile(DefaultImage());
    std::vector<uint8_t> bytes(encoded.begin(), encoded.begin() + keep);
    if (patchAt != 0) bytes[patchAt] = patch;
    return bytes;
}

// Every command that reads a preset file refuses the files the editor would not load, with
// one line on stderr that names the file, and prints nothing else.
TEST_F(ShowTest, RefusedFilesExitWithOneLineNamingTheFile) {
    const std::vector<BadFile> cases = {
        {"missing.aex", {}, "Can't read missing.aex"},
        {"magic.aex", PresetBytes(kPresetFileSize, kPresetMagicOffset + 3, 0x12),
         "magic.aex: File Version error!"},
        {"short.aex", PresetBytes(kPresetFileSize - 1), "short.aex: File size error!"},
        {"header.aex", PresetBytes(10), "header.aex: File size error!"},
        {"kind.aex", PresetBytes(kPresetFileSize, kPresetKindOffset, 2),
         "kind.aex: payload kind 2"},
    };
    for (const BadFile& c : cases) {
        if (!c.bytes.empty()) WriteAll(scratch.path(c.name), c.bytes);
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"show", c.name},
                                                   {"show", "--json", c.name},
                                                   {"response", c.name, "mic"},
                                                   {"set", c.name, "EchoDelay=1"}}) {
            const RunResult run = RunKdsp(args, scratch.dir());
            EXPECT_EQ(run.exitCode, 2) << c.name << " " << args[0];
            EXPECT_EQ(run.out, "") << c.name << " " << args[0];
            ASSERT_EQ(run.errLines().size(), 1u) << run.err;
            EXPECT_THAT(run.err, HasSubstr(c.message)) << args[0];
        }
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadAll(scratch.path(c.name)), c.bytes) << c.name;
        }
    }
}

}  // namespace
}  // namespace kdsp::cli::clitest
