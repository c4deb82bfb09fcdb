// Texts read back into fields: every text a page shows names its own value again, numbers in
// a field's unit land on its steps or are refused, frequencies go to the nearest step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp::catalog {
namespace {

using Status = TextReading::Status;

// Resolves a dotted catalog name such as MicEq[2].Gain to its Field, so that the cases below can
// be written as plain text. The name has to be one that Find knows, since the result is handed out
// as a reference.
const Field& F(std::string_view name) {
    const Field* field = Find(name);
    EXPECT_NE(field, nullptr) << name;
    return *field;
}

// Every value of every field a page shows, in every record: its text reads back to a value
// that shows the same text (and, where texts are unique, to the value itself).
TEST(CatalogReading, EveryShownTextReadsBackToItsValue) {
    const ParameterImage image = DefaultImage();
    int checked = 0;
    // A field whose limits lie at most 1024 apart is swept in full, both ends included, so it
    // costs at most 1025 round trips; wider fields and those without a text are passed over.
    for (const Field& field : Fields()) {
        // One record of each array: the others hold the same members.
        if (!field.hasText() || field.max - field.min > 1024 || field.record > 0) continue;
        for (int64_t v = field.min; v <= field.max; ++v) {
            ParameterImage edited = image;
            Write(edited, field, v);
            const std::string text = *Text(edited, field);
            // The text is read against the untouched default image, not the edited one, so the
            // reader can't succeed by finding the value already in place.
            const TextReading reading = ReadText(image, field, text);
            // This stops the whole test at the first failure, because reading.stored is used just
            // below and is only worth writing after an exact reading.
            ASSERT_EQ(reading.status, Status::Exact) << field.name << "=" << text;
            ParameterImage back = image;
            WriteStored(back, field, reading.stored);
            // Texts are compared here rather than v with the stored number: two values may show
            // the same text, and then reading back either of them is right.
            EXPECT_EQ(Text(back, field), text) << field.name << "=" << text;
            ++checked;
        }
    }
    // The filter above could come to skip nearly everything and the loop would still pass, so the
    // number of round trips is checked too.
    EXPECT_GT(checked, 1000);
}

// One typed text with the reading expected of it. Numbers are in the stored form, so -5.5 dB is
// -55 for a gain. For Between, below and above are the two neighbouring steps; for OutOfRange they
// are the limits that apply. Unreadable checks the status alone.
struct Case {
    const char* field;
    const char* text;
    Status status;
    int64_t stored;  // Exact, Nearest, Limited
    int64_t below = 0;
    int64_t above = 0;
};

// The first three mic bands get different types because the type decides which frequencies are
// allowed: 8 kHz on the low shelf is Limited to 275, 125 Hz on the high shelf to 203, while the
// peak band takes 0 to 359.
TEST(CatalogReading, NumbersInTheFieldsUnit) {
    ParameterImage image = DefaultImage();
    WriteU8(image, offset::MicEq + 0 * eq_band::kSize + eq_band::BandType, kBandLowShelf);
    WriteU8(image, offset::MicEq + 1 * eq_band::kSize + eq_band::BandType, kBandHighShelf);
    WriteU8(image, offset::MicEq + 2 * eq_band::kSize + eq_band::BandType, kBandPeak);
    // Starts with bit 7 set, which the cases show to mean off. So "40 on" has to clear the bit as
    // well as change the level, giving 40, and "40 off" gives 0x80 | 40.
    WriteU8(image, offset::MixMainMic, 0x80 | 12);
    // Steps differ by field. Gains are stored in tenths, so -5.55 dB falls between -56 and -55.
    // DelayMainL stores 1000 per millisecond and moves in steps of 1000, so 25.5 ms falls between
    // 25000 and 26000. Frequencies are not refused between steps: 1009 Hz is nearer to 1000 than
    // to 1019.4 and becomes 203, while 1010 Hz becomes 204.
    const std::vector<Case> cases = {
        {"MicEq[2].Gain", "-5.5dB", Status::Exact, -55},
        {"MicEq[2].Gain", "-5.5", Status::Exact, -55},
        {"MicEq[2].Gain", "+12 dB", Status::Exact, 120},
        {"MicEq[2].Gain", "-5.55dB", Status::Between, 0, -56, -55},
        {"MicEq[2].Gain", "-24.05", Status::OutOfRange, 0, -240, 120},
        {"MicEq[2].Gain", "5Hz", Status::Unreadable, 0},
        {"MicEq[2].FreqIndex", "1K00", Status::Exact, 203},
        {"MicEq[2].FreqIndex", "1k00", Status::Exact, 203},
        {"MicEq[2].FreqIndex", "1000Hz", Status::Exact, 203},
        {"MicEq[2].FreqIndex", "1kHz", Status::Exact, 203},
        {"MicEq[2].FreqIndex", "4 kHz", Status::Exact, 275},
        {"MicEq[2].FreqIndex", "1009Hz", Status::Nearest, 203},  // 1000 and 1019.4
        {"MicEq[2].FreqIndex", "1010Hz", Status::Nearest, 204},
        {"MicEq[2].FreqIndex", "22159Hz", Status::Exact, 359},
        {"MicEq[2].FreqIndex", "30kHz", Status::OutOfRange, 0, 0, 359},
        {"MicEq[2].FreqIndex", "20Hz", Status::OutOfRange, 0, 0, 359},
        {"MicEq[0].FreqIndex", "8kHz", Status::Limited, 275},
        {"MicEq[1].FreqIndex", "125Hz", Status::Limited, 203},
        {"MicEq[2].QIndex", "0.5oct", Status::Exact, 9},
        {"MicEq[2].QIndex", "3.00", Status::Exact, 59},
        {"MicEq[2].QIndex", "0.52", Status::Between, 0, 9, 10},
        {"MicComp.Threshold", "-10dB", Status::Exact, -10},
        {"MicComp.Threshold", "-10.5dB", Status::Between, 0, -11, -10},
        {"EchoDelay", "250ms", Status::Exact, 250},
        {"DelayMainL", "25ms", Status::Exact, 25000},
        {"DelayMainL", "25.5ms", Status::Between, 0, 25000, 26000},
        {"DelayMainL", "101ms", Status::OutOfRange, 0, 0, 100000},
        // Texts of choices, in any case and with dashes for blanks.
        {"MusicInput", "OPT", Status::Exact, 4},
        {"MusicInput", "opt", Status::Exact, 4},
        {"MicEq[2].BandType", "high-shelf", Status::Exact, kBandHighShelf},
        {"MicEq[2].BandType", "Low Shelf", Status::Exact, kBandLowShelf},
        {"SubLpf.Slope", "24dB", Status::Exact, 2},
        {"SubLpf.Slope", "24 dB", Status::Exact, 2},
        {"SubLpf.FilterType", "linkwitz riley", Status::Exact, kFilterLinkwitzRiley},
        {"MicHpf.FreqIndex", "OFF", Status::Exact, kHighPassOffIndex},
        {"CenterLpf.FreqIndex", "off", Status::Exact, kLowPassOffIndex},
        {"MixMainMic", "40 on", Status::Exact, 40},
        {"MixMainMic", "40 off", Status::Exact, 0x80 | 40},
        {"MainComp.RatioIndex", "1:INF", Status::Exact, 11},
        {"OutputSwitches", "muted: Main L, Center", Status::Exact, 0x05},
        {"MusicInput", "HDMI", Status::Unreadable, 0},
        {"Reserved9", "OFF", Status::Unreadable, 0},
    };
    for (const Case& c : cases) {
        const TextReading r = ReadText(image, F(c.field), c.text);
        EXPECT_EQ(r.status, c.status) << c.field << "=" << c.text;
        // Which numbers are meaningful depends on the status that came back, so the check follows
        // r.status; a wrong status has been reported by then.
        if (r.status == Status::Between || r.status == Status::OutOfRange) {
            EXPECT_EQ(r.below, c.below) << c.field << "=" << c.text;
            EXPECT_EQ(r.above, c.above) << c.field << "=" << c.text;
        } else if (r.status != Status::Unreadable) {
            EXPECT_EQ(r.stored, c.stored) << c.field << "=" << c.text;
        }
    }
}

}  // namespace
}  // namespace kdsp::catalog
