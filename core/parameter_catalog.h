// Every field of the parameter image as one table of data: its name, where it lives and how
// wide it is, how it is stored (and which bits an edit may change), the values an edit may
// give it, the page that shows it, the text and physical value of a stored value, and the
// device command that carries it. The tool's show, set and diff, the pages' bindings, the
// skin's scales and the protocol code all read their facts about a field from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/page.h"
#include "core/parameter_commands.h"
#include "core/parameter_image.h"
#include "core/value_scales.h"

namespace kdsp::catalog {

// How a value is stored; this also decides its width, its edited bits and its store rule.
enum class Encoding {
    U8,
    U16,
    I16,
    U32,
    Low7,    // bits 0..6 of a byte; an edit keeps bit 7
    Masked,  // the bits of a mask within a byte; an edit keeps the others
    Bytes,   // a run of bytes, each one a field of its own ("Name[i]")
};

// How a page turns the stored value into its text (the formatter).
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

// The physical unit of a value, where it has one.
enum class Unit { None, Hz, Decibel, Octave, Millisecond };

// How a typed text becomes a value (the entry rules of the value fields).
enum class EntryRule {
    None,        // not typed: knobs, buttons, reserved bytes
    Integer,     // a whole number within the range, in the control's units
    Gain,        // decimal dB, tenths
    BandFreq,    // Hz, limited by the band type
    FilterFreq,  // Hz
    Bandwidth,   // decimal octaves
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
    Unit unit = Unit::None;
    int64_t controlScale = 1;  // stored value = control value x controlScale
};

enum class Shape { Plain, Record, RecordArray };

// One row of the catalog, in image order: a plain field, one record or a run of records.
struct Entry {
    Shape shape;
    Page page;
    Member field;                       // Plain: the field itself; records: name and offset
    std::span<const Member> members{};  // Record, RecordArray: the record layout
    std::size_t recordSize = 0;
    std::size_t recordCount = 1;
};
std::span<const Entry> Entries();

// One addressable value of the image: a plain field, one member of one record, or one byte
// of a run.
struct Field {
    std::string name;  // "EchoDelay", "MicEq[2].Gain", "SubLpf.Slope", "Reserved661[1]"
    const Entry* entry;
    const Member* member;              // the plain field or the record member
    int record = -1;                   // index in a record array
    int byte = -1;                     // index in a byte run
    std::size_t recordOffset = 0;      // image offset of the record (or of the plain field)
    std::size_t offset = 0;            // image offset of the value
    Encoding encoding = Encoding::U8;  // a run's byte reads as U8
    std::size_t size = 1;
    int64_t min = 0;
    int64_t max = 0;

    Page page() const { return entry->page; }
    // The page text exists for fields that a page shows through a formatter.
    bool hasText() const;
    // The bits of the stored bytes an edit changes (0xFF.. for whole fields).
    uint32_t mask() const;
};

// Every value of the image in image order; built once.
const std::vector<Field>& Fields();
// By the exact name; null when there is none.
const Field* Find(std::string_view name);
// By the name in any letter case ("micEq[2].gain").
const Field* FindIgnoringCase(std::string_view name);
// The values a page shows, in image order (Page::None: the ones no page shows).
std::vector<const Field*> FieldsOn(Page page);

// The value an edit of the field at image offset `at` gives, in the units of the control
// that edits it (the stored value over the field's control scale: milliseconds for the
// delays); for Low7 and Masked fields the edited bits. The pages take their controls'
// ranges from here. std::out_of_range when no value starts at `at`.
struct ControlRange {
    int min;
    int max;
};
ControlRange ControlRangeAt(std::size_t at);

// The stored integer (whole byte for Low7 and Masked fields).
int64_t Read(const ParameterImage& image, const Field& field);
// Writes a value by the field's store rule: plain fields take the value, Low7 and Masked
// fields take it into their edited bits and keep the others.
void Write(ParameterImage& image, const Field& field, int64_t value);
// Whether an edit may give the field this value (the edited bits, for Low7 and Masked).
bool Valid(const Field& field, int64_t value);

// The text the page shows for the field's value, with the point as decimal separator and
// without the blanks some fields pad with; nothing when no page shows it.
std::optional<std::string> Text(const ParameterImage& image, const Field& field);

struct Quantity {
    double value;
    Unit unit;
};
// The stored value in physical units (Hz, dB, octaves, ms); nothing for values without one.
std::optional<Quantity> Physical(const ParameterImage& image, const Field& field);
std::string_view UnitSymbol(Unit unit);

EntryRule EntryRuleOf(const Field& field);
// A typed text read by the field's entry rule against the image as it stands (a band's type
// limits its frequency). The accepted value is the stored value, in the field's units.
EntryResult TypedEntry(const ParameterImage& image, const Field& field, std::string_view text,
                       char decimalSeparator);

// A text read back into a field: one the page shows for some value ("1K00", "OPT",
// "low shelf", "24dB", "-5.5", "40 off"), or a number in the field's unit, with or without
// the unit ("-5.5dB", "1kHz", "1000Hz", "0.5oct", "25ms"), on the steps of the field's
// control. Letter case, blanks and the dashes between words do not matter.
struct TextReading {
    enum class Status {
        Exact,       // the text names this value
        Nearest,     // a frequency off the scale's steps: the nearest step
        Limited,     // a frequency beyond what the band's type allows: the nearest it takes
        Between,     // a number between two steps: below and above are they
        OutOfRange,  // a number beyond the field's steps: below and above are its ends
        Unreadable,  // neither a text of the field nor a number in its unit
    };
    Status status = Status::Unreadable;
    int64_t stored = 0;  // Exact, Nearest, Limited: what Read gives after WriteStored of it
    int64_t below = 0;   // Between, OutOfRange: stored values as Read gives them
    int64_t above = 0;
};
// Read against the image as it stands (a band's type limits its frequency).
TextReading ReadText(const ParameterImage& image, const Field& field, std::string_view text);
// Writes a whole stored value as Read gives it, the bits beside the edited ones included.
void WriteStored(ParameterImage& image, const Field& field, int64_t stored);

// The command that sends the field, and the index it goes out under; nothing for the fields
// only slot transfers carry.
struct Carrier {
    const ParameterCommand* command;
    std::size_t index;
};
std::optional<Carrier> CarrierOf(const Field& field);

}  // namespace kdsp::catalog
