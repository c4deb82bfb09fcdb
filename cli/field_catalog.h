// Every field of the parameter image as one table: its name, where it lives, how it is stored,
// the values an edit may give it, the page that shows it and the text the page shows for it.
// show, set and diff walk this table; nothing else in the tool knows an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_image.h"

namespace kdsp::cli {

enum class Encoding {
    U8,
    U16,
    I16,
    U32,
    Low7,    // bits 0..6 of a byte; an edit keeps bit 7
    Masked,  // the bits of a mask within a byte; an edit keeps the others
    Bytes,   // a run of bytes, each one a field of its own ("Name[i]")
};

// The pages as the editor groups them, in the order show prints them.
enum class PageGroup {
    Main,
    MicEq,
    MusicEq,
    Echo,
    Reverb,
    MainOutput,
    CenterOutput,
    SurroundOutput,
    SubOutput,
    Unused,  // carried unchanged, shown by no page
};
std::string_view PageGroupTitle(PageGroup group);
inline constexpr PageGroup kPageGroups[] = {
    PageGroup::Main,      PageGroup::MicEq,      PageGroup::MusicEq,      PageGroup::Echo,
    PageGroup::Reverb,    PageGroup::MainOutput, PageGroup::CenterOutput, PageGroup::SurroundOutput,
    PageGroup::SubOutput, PageGroup::Unused,
};

// How a page turns the stored value into its text.
enum class TextKind {
    None,
    Integer,
    Level,           // bits 0..6
    MixLevel,        // level, and the source switch of bit 7
    DelayMs,         // stored value / 1000
    MusicInput,      // selector positions
    FbEx,            // OFF, 1..5
    OutputSwitches,  // the muted outputs
    Gain,
    FreqLabel,
    FilterFreq,  // OFF at the high-pass or low-pass off position, by the record's FilterKind
    Bandwidth,
    BandType,
    BandOn,
    FilterType,
    FilterKind,
    Slope,
    AttackTime,
    ReleaseTime,
    Ratio,
    DelayLR,     // the Echo page's Delay L-R control, worked out from the stored pair
    PreDelayLR,  // the same for PreDelay L-R
};

// One stored value: a plain field of the image or one member of a sub-record.
struct Member {
    std::string_view name;
    std::size_t offset;  // within the image, or within the record for a record member
    Encoding encoding;
    int64_t min;  // range an edit accepts (for Low7 and Masked: the value of the edited bits)
    int64_t max;
    TextKind text;
    std::size_t count = 1;  // bytes of a Bytes run
    uint8_t mask = 0;       // the edited bits of a Masked byte
};

enum class Shape { Plain, Record, RecordArray };

// One row of the catalog, in image order.
struct CatalogEntry {
    Shape shape;
    PageGroup group;
    Member field;                       // Plain: the field itself; records: name and offset
    std::span<const Member> members{};  // Record, RecordArray: the record layout
    std::size_t recordSize = 0;
    std::size_t recordCount = 1;
};
std::span<const CatalogEntry> Catalog();

// One addressable value of the image, as show, set and diff see it: a plain field, one
// member of one record, or one byte of a run.
struct Field {
    std::string name;  // "EchoDelay", "MicEq[2].Gain", "SubLpf.Slope", "Reserved661[1]"
    const CatalogEntry* entry;
    const Member* member;              // the plain field or the record member
    int record = -1;                   // index in a record array
    int byte = -1;                     // index in a byte run
    std::size_t recordOffset = 0;      // image offset of the record (or of the plain field)
    std::size_t offset = 0;            // image offset of the value
    Encoding encoding = Encoding::U8;  // a run's byte reads as U8
    std::size_t size = 1;
    int64_t min = 0;
    int64_t max = 0;

    PageGroup group() const { return entry->group; }
    // The page text exists for fields that a page shows through a formatter.
    bool hasText() const;
};

// Every value of the image in image order; built once.
const std::vector<Field>& Fields();
const Field* FindField(std::string_view name);

// The stored integer (whole byte for Low7 and Masked fields).
int64_t ReadValue(const ParameterImage& image, const Field& field);
// Writes an accepted edit: plain fields take the value, Low7 and Masked fields take it into
// their edited bits.
void WriteValue(ParameterImage& image, const Field& field, int64_t value);
// The text the page shows for the field's value; nothing when no page shows it.
std::optional<std::string> FieldText(const ParameterImage& image, const Field& field);
// The stored value in hexadecimal, as wide as the field ("0xF1", "0x0000").
std::string HexValue(const ParameterImage& image, const Field& field);

}  // namespace kdsp::cli
