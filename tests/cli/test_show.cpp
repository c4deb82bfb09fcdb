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
using nlohmann::ordered_json;
using ::testing::HasSubstr;
using ::testing::Not;

// GoogleTest builds a new fixture object for each test, so scratch is constructed anew and a test
// has to write its own a.aex before running a command on it.
class ShowTest : public ::testing::Test {
  protected:
    // Goes the whole way round: the image is encoded to a.aex, the program is run on that file and
    // its stdout is parsed. a.aex stays in scratch afterwards, and ImageOfAllOnesIsShownAndCharted
    // relies on that for its later commands.
    json ShowJson(const ParameterImage& image) {
        WritePreset(scratch.path("a.aex"), image);
        const RunResult run = RunKdsp({"show", "a.aex", "--json"}, scratch.dir());
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so only
        // compile in functions returning void. After a failed run the parse below still happens,
        // and throws if the output is not JSON.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return json::parse(run.out);
    }
    ScratchDir scratch;
};

// One leaf to look up: pointer is a JSON pointer such as /image/MicEq/6/FreqIndex/value, where a
// number picks an array element. Holding value as json lets one list mix numbers and strings.
struct Expect {
    const char* pointer;
    json value;
};

// Checks only the listed pointers, so further keys in doc go unnoticed here;
// ImageKeysAreTheFieldNames covers the set of keys.
void ExpectAll(const json& doc, const std::vector<Expect>& cases) {
    for (const Expect& c : cases) {
        const json::json_pointer pointer(c.pointer);
        // Must come before at(), which throws for a missing pointer. A failed ASSERT leaves this
        // helper only: the remaining cases are skipped, but the calling test carries on.
        ASSERT_TRUE(doc.contains(pointer)) << c.pointer;
        EXPECT_EQ(doc.at(pointer), c.value) << c.pointer;
    }
}

// Pairs stored numbers with their texts on the image that new writes. The cut-off scale is shared
// by the filters, but its ends depend on the kind: 359 reads OFF here for the low-pass CenterLpf,
// while the next test gets 22K2 from the same 359 in the high-pass MainHpf.
TEST_F(ShowTest, DefaultImageValuesAndTexts) {
    ExpectAll(ShowJson(DefaultImage()), {
                                            {"/header/signature", "M62_V1.0 "},
                                            {"/header/kind", 1},
                                            {"/header/magic", 0x11223385},
                                            {"/image/ImageTag/value", 0xF1},
                                            {"/image/MusicInput/value", 2},
                                            {"/image/MusicInput/text", "DVD"},
                                            {"/image/FbExLevel/text", "2"},
                                            {"/image/MixCenterEcho/text", "0 on"},
                                            {"/image/MicEq/0/BandType/text", "low shelf"},
                                            {"/image/MicEq/0/FreqIndex/text", "62.5"},
                                            {"/image/MicEq/6/FreqIndex/value", 203},
                                            {"/image/MicEq/6/FreqIndex/text", "1K00"},
                                            {"/image/MicEq/14/BandType/text", "high shelf"},
                                            {"/image/MusicEq/1/FreqIndex/text", "125"},
                                            {"/image/MicEq/3/QIndex/text", "0.50"},
                                            {"/image/MicEq/3/Gain/text", "+0.0"},
                                            {"/image/MicHpf/FreqIndex/text", "OFF"},
                                            {"/image/CenterLpf/FreqIndex/value", 359},
                                            {"/image/CenterLpf/FreqIndex/text", "OFF"},
                                            {"/image/SubLpf/FreqIndex/text", "250"},
                                            {"/image/EchoLpf/FreqIndex/text", "16K0"},
                                            {"/image/SubLpf/FilterType/text", "Linkwitz-Riley"},
                                            {"/image/SubLpf/Slope/text", "24dB"},
                                            {"/image/MicComp/AttackIndex/text", "10ms"},
                                            {"/image/MicComp/ReleaseIndex/text", "8X"},
                                            {"/image/MicComp/RatioIndex/text", "1:1"},
                                            {"/image/MicComp/Threshold/value", 22},
                                            {"/image/MicComp/CompReserved6/0/value", 0},
                                            {"/image/MicComp/CompReserved6/1/value", 0},
                                            {"/image/DelayMainL/text", "0 ms"},
                                            {"/image/EchoDelay/value", 196},
                                            {"/image/EchoDelayB/text", "Delay L-R 0"},
                                            {"/image/EchoPreDelayB/value", 5},
                                            {"/image/EchoPreDelayB/text", "PreDelay L-R 0"},
                                            {"/image/OutputSwitches/text", "none muted"},
                                            {"/image/Reserved693/0/value", 0},
                                            {"/image/Reserved693/1/value", 0},
                                            {"/image/Reserved693/2/value", 0},
                                            {"/image/Reserved693/3/value", 0},
                                            {"/image/Reserved693/4/value", 0},
                                            {"/image/Reserved688/value", 90},
                                        });
}

// Values the default image never holds: negative gains, the far ends of the scales, the
// switch bits beside the levels, and steps beyond the text tables that only a file can bring.
TEST_F(ShowTest, EditedValuesAndTexts) {
    ParameterImage image = DefaultImage();
    // The address is the start of the array, plus two whole bands, plus the field inside the band,
    // so this edits the third band, shown as /image/MicEq/2. Gain is stored in signed tenths of a
    // dB: -5 reads "-0.5" and the -240 below reads "-24.0".
    WriteI16(image, offset::MicEq + 2 * eq_band::kSize + eq_band::Gain, -5);
    WriteU8(image, offset::MicEq + 2 * eq_band::kSize + eq_band::QIndex, 59);
    WriteU8(image, offset::MicEq + 2 * eq_band::kSize + eq_band::BandOn, 0);
    WriteI16(image, offset::MainEq + eq_band::Gain, -240);
    WriteU16(image, offset::MainHpf + filter_rec::FreqIndex, 359);
    WriteU16(image, offset::CenterLpf + filter_rec::FreqIndex, 0);  // a low-pass is off at 359
    WriteU8(image, offset::CenterLpf + filter_rec::Slope, 3);
    WriteU8(image, offset::CenterLpf + filter_rec::FilterType, 1);
    // The high bit is the switch and the low seven bits are the level: 0x80 + 12 reads "12 off".
    // The value key must still give the whole byte, 140.
    WriteU8(image, offset::MixCenterMic, 0x80 + 12);
    // The high bit is set here too, but this text shows only the level: 0xAD is 173, and 173 - 128
    // = 45.
    WriteU8(image, offset::EchoLevel, 0xAD);
    // Stored in thousandths of a millisecond, so 25000 reads "25 ms". It needs the 32-bit write.
    WriteU32(image, offset::DelaySurroundR, 25000);
    // Bits 0 and 3 are the outputs named in the text, Main L and Sub. The two top bits are set as
    // well and must add no name to the list.
    WriteU8(image, offset::OutputSwitches, 0xC0 | 0x09);
    WriteU8(image, offset::MusicInput, 4);
    WriteU8(image, offset::FbExLevel, 0);
    // With its high bit set the byte is 131, yet the text must be "10ms" and not "out of range",
    // while value keeps the full 0x83.
    WriteU8(image, offset::MainComp + compressor_rec::AttackIndex, 0x83);
    // A step past the end of the release texts, which must read "out of range". The ratio step 11
    // on the next line still has a text, "1:INF".
    WriteU8(image, offset::MainComp + compressor_rec::ReleaseIndex, 9);
    WriteU8(image, offset::MainComp + compressor_rec::RatioIndex, 11);
    WriteI16(image, offset::MainComp + compressor_rec::Threshold, -20);
    WriteU16(image, offset::EchoDelay, 250);
    // The text is a difference, left minus right, with EchoDelay as the left side: 250 - 300 gives
    // "Delay L-R -50". Both fields are edited so that the sign shows which one is subtracted.
    WriteU16(image, offset::EchoDelayB, 300);
    ExpectAll(ShowJson(image), {
                                   {"/image/MicEq/2/Gain/value", -5},
                                   {"/image/MicEq/2/Gain/text", "-0.5"},
                                   {"/image/MicEq/2/QIndex/text", "3.00"},
                                   {"/image/MicEq/2/BandOn/text", "bypassed"},
                                   {"/image/MainEq/0/Gain/text", "-24.0"},
                                   {"/image/MainHpf/FreqIndex/text", "22K2"},
                                   {"/image/CenterLpf/FreqIndex/text", "20.0"},
                                   {"/image/CenterLpf/Slope/text", "48dB"},
                                   {"/image/CenterLpf/FilterType/text", "Bessel"},
                                   {"/image/MixCenterMic/value", 0x80 + 12},
                                   {"/image/MixCenterMic/text", "12 off"},
                                   {"/image/EchoLevel/value", 0xAD},
                                   {"/image/EchoLevel/text", "45"},
                                   {"/image/DelaySurroundR/value", 25000},
                                   {"/image/DelaySurroundR/text", "25 ms"},
                                   {"/image/OutputSwitches/text", "muted: Main L, Sub"},
                                   {"/image/MusicInput/text", "OPT"},
                                   {"/image/FbExLevel/text", "OFF"},
                                   {"/image/MainComp/AttackIndex/value", 0x83},
                                   {"/image/MainComp/AttackIndex/text", "10ms"},
                                   {"/image/MainComp/ReleaseIndex/text", "out of range"},
                                   {"/image/MainComp/RatioIndex/text", "1:INF"},
                                   {"/image/MainComp/Threshold/text", "-20"},
                                   {"/image/EchoDelayB/text", "Delay L-R -50"},
                               });
}

// A file can hold any byte anywhere: every command still reads it, and texts outside a
// table or scale say so instead of indexing past it.
TEST_F(ShowTest, ImageOfAllOnesIsShownAndCharted) {
    ParameterImage image;
    // With each byte 0xFF, a 16-bit index reads 65535, a signed gain reads -1 and so "-0.1", and a
    // level with a switch bit reads "127 off". Gains and levels therefore still have a text; the
    // table lookups are what must answer "out of range".
    image.bytes.fill(0xFF);
    ExpectAll(ShowJson(image), {
                                   {"/image/MicEq/0/FreqIndex/value", 65535},
                                   {"/image/MicEq/0/FreqIndex/text", "out of range"},
                                   {"/image/MicEq/0/BandType/text", "out of range"},
                                   {"/image/MicEq/0/Gain/text", "-0.1"},
                                   {"/image/SubLpf/FreqIndex/text", "out of range"},
                                   {"/image/MicComp/AttackIndex/text", "out of range"},
                                   {"/image/MicComp/RatioIndex/text", "out of range"},
                                   {"/image/MusicInput/text", "out of range"},
                                   {"/image/FbExLevel/text", "out of range"},
                                   {"/image/MixMainMusic/text", "127 off"},
                               });
    // Charts the all-ones a.aex that ShowJson left in scratch. The output has the same 363 lines
    // for the eight pages, so a bad filter index may not shorten a chart or stop it.
    for (const char* page :
         {"mic", "music", "echo", "reverb", "main", "center", "surround", "sub"}) {
        const RunResult run = RunKdsp({"response", "a.aex", page}, scratch.dir());
        EXPECT_EQ(run.exitCode, 0) << page << ": " << run.err;
        EXPECT_EQ(run.outLines().size(), 363u) << page;
    }
    // The plain listing takes a different output form from --json, so it is run on the same bytes
    // too.
    EXPECT_EQ(RunKdsp({"show", "a.aex"}, scratch.dir()).exitCode, 0);
}

// The image keys are exactly the field names; every field carries its stored value and the
// text show prints for it, and a physical value where it has one.
TEST_F(ShowTest, ImageKeysAreTheFieldNames) {
    // at() returns a reference into the temporary document, so image has to be a copy. It also has
    // to be a named object, because items() in the loop below does not keep a temporary alive.
    const json image = ShowJson(DefaultImage()).at("image");
    std::set<std::string> keys;
    for (const auto& [key, value] : image.items()) keys.insert(key);
    std::set<std::string> names;
    for (const FieldInfo& field : FieldMap()) names.insert(std::string(field.name));
    // Comparing sets catches a missing key and an extra one alike, and leaves the order of fields
    // out of it.
    EXPECT_EQ(keys, names);

    // Array fields count as one key above, so their lengths are checked separately.
    EXPECT_EQ(image.at("MicEq").size(), 15u);
    EXPECT_EQ(image.at("MusicEq").size(), 7u);
    EXPECT_EQ(image.at("SurroundEq").size(), 5u);
    // Parsed again keeping the order of the keys as printed.
    WritePreset(scratch.path("a.aex"), DefaultImage());
    // ordered_json keeps keys in the order they were read. Plain json sorts them by name, which
    // would hide a change in the printed order.
    const ordered_json printed =
        ordered_json::parse(RunKdsp({"show", "a.aex", "--json"}, scratch.dir()).out);
    // Written in the order the keys must print: value, text, then the physical values if there are
    // any. ImageTag and Reserved693 have none, so their leaves hold two keys. The Q row has two
    // physical values for one index: a bandwidth of 0.5 octave gives q = sqrt(2^0.5) / (2^0.5 - 1)
    // = 1.1892 / 0.4142 = 2.871.
    const std::vector<std::pair<const char*, ordered_json>> leaves = {
        {"/MusicInput", {{"value", 2}, {"text", "DVD"}}},
        {"/ImageTag", {{"value", 0xF1}, {"text", "0xF1"}}},
        {"/MicEq/6/FreqIndex", {{"value", 203}, {"text", "1K00"}, {"hz", 1000.0}}},
        {"/MicEq/0/FreqIndex", {{"value", 59}, {"text", "62.5"}, {"hz", 62.5}}},
        {"/MicEq/6/Gain", {{"value", 0}, {"text", "+0.0"}, {"db", 0.0}}},
        {"/MicEq/3/QIndex", {{"value", 9}, {"text", "0.50"}, {"octaves", 0.5}, {"q", 2.871}}},
        {"/MicComp/Threshold", {{"value", 22}, {"text", "22"}, {"db", 22.0}}},
        {"/DelayMainL", {{"value", 0}, {"text", "0 ms"}, {"ms", 0.0}}},
        {"/Reserved693/4", {{"value", 0}, {"text", "0x00"}}},
    };
    for (const auto& [pointer, expected] : leaves) {
        const ordered_json& leaf = printed.at("image").at(ordered_json::json_pointer(pointer));
        // The loop below steps want along with the printed keys, so the sizes must match first;
        // with a longer leaf, want would run past its end.
        ASSERT_EQ(leaf.size(), expected.size()) << pointer << ": " << leaf.dump();
        auto want = expected.items().begin();
        for (const auto& [key, value] : leaf.items()) {
            EXPECT_EQ(key, want.key()) << pointer << ": keys in their stable order";
            // Floating-point values are compared within 1e-4, since an expected 2.871 is rounded.
            // Integers and texts must match exactly.
            if (value.is_number_float()) {
                EXPECT_NEAR(value.get<double>(), want.value().get<double>(), 1e-4) << pointer;
            } else {
                EXPECT_EQ(value, want.value()) << pointer;
            }
            ++want;
        }
    }
}

// Checks the plain listing by position: text between two titles belongs to the first of them, so a
// field on the wrong page is found by cutting the output at the titles.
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
        // Searching on from the previous hit makes the order of titles part of the test. The
        // newlines on both sides match whole lines only, so "Echo" cannot be found inside a field
        // name such as MixSubEcho; they also mean that the first title needs a line break before
        // it.
        at = run.out.find("\n" + title + "\n", at);
        ASSERT_NE(at, std::string::npos) << title;
    }
    // Everything before the Mic EQ title, which is the main page and whatever is printed above it.
    const std::string mainPage = run.out.substr(0, run.out.find("\nMic EQ\n"));
    EXPECT_THAT(mainPage, HasSubstr("MixMainMusic"));
    EXPECT_THAT(mainPage, Not(HasSubstr("MixSubEcho")));
    // The 2000 characters are a window that starts at the Echo title. substr throws if find fails,
    // but the loop above has already asserted that the title is there.
    const std::string echo = run.out.substr(run.out.find("\nEcho\n"), 2000);
    EXPECT_THAT(echo, HasSubstr("EchoEq[2].FreqIndex"));
    const std::string unused = run.out.substr(run.out.find("\nUnused and reserved\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("ImageTag +0xF1\n"));
    // On this page numbers print in hex at the width of the field: the 16-bit index 59 is 0x003B,
    // and the Reserved693 bytes print as pairs of digits on one line.
    EXPECT_THAT(unused, ::testing::ContainsRegex("MicEqB\\[0\\]\\.FreqIndex +0x003B\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("Reserved693 +00 00 00 00 00\n"));
    EXPECT_THAT(unused, ::testing::ContainsRegex("Checksum +0x0000\n"));
    // On the other pages a line holds the decimal value, two spaces and the text. The brackets and
    // dots are escaped because they are operators in a regular expression.
    EXPECT_THAT(run.out, ::testing::ContainsRegex("MicEq\\[6\\]\\.FreqIndex +203  1K00\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("MicComp\\.RatioIndex +0  1:1\n"));
}

// --page and field names narrow the listing: named fields print as bare lines in image
// order, a page keeps its title, and the JSON form keeps only what was selected.
TEST_F(ShowTest, PagesAndFieldNamesSelectWhatIsShown) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    // One command line after "show a.aex", and the field names it must print, in order.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> names;  // first word of each line, blank lines left out
    };
    // The rows cover these rules: case is ignored; MusicInput prints before MicEq[2].Gain although
    // it was named second; a record or array name stands for its members; a field selected twice,
    // as MicEq[14].Gain is, prints once; and a page together with names prints only fields that
    // satisfy both, so MicHpf.Slope drops out of the echo page.
    const std::vector<Case> cases = {
        {{"MicEq[2].Gain"}, {"MicEq[2].Gain"}},
        {{"miceq[2].GAIN", "MusicInput"}, {"MusicInput", "MicEq[2].Gain"}},
        {{"SubLpf"},
         {"SubLpf.FreqIndex", "SubLpf.FilterType", "SubLpf.FilterKind", "SubLpf.Slope",
          "SubLpf.FilterReserved5"}},
        {{"MicEq[14].Gain", "MicEq[14]"},
         {"MicEq[14].Gain", "MicEq[14].FreqIndex", "MicEq[14].QIndex", "MicEq[14].BandType",
          "MicEq[14].BandOn", "MicEq[14].EqReserved7"}},
        {{"Reserved693"},
         {"Reserved693[0]", "Reserved693[1]", "Reserved693[2]", "Reserved693[3]",
          "Reserved693[4]"}},
        {{"reserved661[1]"}, {"Reserved661[1]"}},
        {{"--page", "Main Output", "MainComp.Threshold"}, {"MainComp.Threshold"}},
        {{"--page", "echo", "EchoHpf.Slope", "MicHpf.Slope"}, {"EchoHpf.Slope"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"show", "a.aex"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = RunKdsp(args, scratch.dir());
        ASSERT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        std::vector<std::string> names;
        for (const std::string& line : run.outLines()) {
            // Takes the text up to the first space, or the whole line if it has none. An indented
            // line would give an empty name and fail the comparison, which is how the loop checks
            // that named fields print without the indent of a page.
            if (!line.empty()) names.push_back(line.substr(0, line.find(' ')));
        }
        EXPECT_EQ(names, c.names) << c.args[0];
    }

    // "sub" is enough to pick the Subwoofer Output page, because the start of a page name is
    // accepted when it fits a single page.
    const RunResult page = RunKdsp({"show", "a.aex", "--page", "sub"}, scratch.dir());
    ASSERT_EQ(page.exitCode, 0) << page.err;
    const std::vector<std::string> lines = page.outLines();
    // Guards lines[1], and makes sure that the loop below has at least one field line to check.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Subwoofer Output");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_THAT(lines[i], ::testing::StartsWith("  Sub")) << lines[i];
    }

    const RunResult selected =
        RunKdsp({"show", "a.aex", "--json", "MicEq[1].Gain", "SubLpf.Slope"}, scratch.dir());
    ASSERT_EQ(selected.exitCode, 0) << selected.err;
    const json image = json::parse(selected.out).at("image");
    // Band 0 was not selected but leaves a null, so that band 1 keeps index 1; the bands after it
    // are dropped. The keys stand in alphabetical order because plain json sorts them, not because
    // show prints them so.
    EXPECT_EQ(image.dump(), R"({"MicEq":[null,{"Gain":{"db":0.0,"text":"+0.0","value":0}}],)"
                            R"("SubLpf":{"Slope":{"text":"24dB","value":2}}})");
}

TEST_F(ShowTest, UnknownPagesAndFieldsAreRefusedWithTheChoices) {
    WritePreset(scratch.path("a.aex"), DefaultImage());
    // Messages are matched as prefixes. Those ending in a newline pin the complete line; the last
    // two leave the rest of the line open. "main" fits two pages and is refused as ambiguous
    // instead of taking the first. In the last row a valid name comes before the bad one, and
    // stdout must still be empty, so names are checked before anything prints.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--page", "main"}, "kdsp: page 'main' is main-page or main-output\n"},
        {{"--page", "mic-qe"},
         "kdsp: unknown page 'mic-qe' (did you mean 'mic-eq'?); pages: main-page, mic-eq, "
         "music-eq, echo, reverb, main-output, center-output, surround-output, "
         "subwoofer-output, unused-and-reserved\n"},
        {{"MicEq[2].Gian"},
         "kdsp: unknown field 'MicEq[2].Gian' (did you mean 'MicEq[2].Gain'?)\n"},
        {{"MicEq[2"}, "kdsp: unknown field 'MicEq[2'"},
        {{"MicEq[2].Gain", "Nope"}, "kdsp: unknown field 'Nope'"},
    };
    for (const auto& [args, message] : cases) {
        std::vector<std::string> all = {"show", "a.aex"};
        all.insert(all.end(), args.begin(), args.end());
        const RunResult run = RunKdsp(all, scratch.dir());
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_THAT(run.err, ::testing::StartsWith(message)) << args[0];
        EXPECT_EQ(run.errLines().size(), 1u) << run.err;
    }
}

// A file to be refused, with the part of the error line that tells why.
struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: the file does not exist
    const char* message;
};

// Encodes the default preset, cuts it to the first keep bytes and may change one of them. keep
// must not exceed the encoded size and patchAt must be below keep. A patchAt of 0 means no change,
// so the first byte cannot be patched.
std::vector<uint8_t> PresetBytes(std::size_t keep, std::size_t patchAt = 0, uint8_t patch = 0) {
    const auto encoded = EncodePresetFile(DefaultImage());
    std::vector<uint8_t> bytes(encoded.begin(), encoded.begin() + keep);
    if (patchAt != 0) bytes[patchAt] = patch;
    return bytes;
}

// Every command that reads a preset file refuses the files the editor would not load, with
// one line on stderr that names the file, and prints nothing else.
TEST_F(ShowTest, RefusedFilesExitWithOneLineNamingTheFile) {
    // Each row spoils one thing. magic.aex and kind.aex have the right size and differ from a good
    // preset in one byte; short.aex lacks only the last byte, and header.aex stops after ten.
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
        // The set command carries a valid assignment, so its refusal can only come from the file.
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
            // set is the one command in the list that writes, and a refused file must keep its
            // bytes, even though the edit itself was valid.
            EXPECT_EQ(ReadAll(scratch.path(c.name)), c.bytes) << c.name;
        }
    }
}

}  // namespace
}  // namespace kdsp::cli::clitest
