/*
 * Builds output reports from a code and payload, and finds and checks the records in input
 * reports. Both directions share the hex byte helpers and the rule that all bytes of a record sum
 * to 0 modulo 256. On input, the search for a ':' drives the decoding, and every candidate reaches
 * the sink, marked valid or dropped.
 */
#include "protocol/record_codec.h"

#include <algorithm>

namespace kdsp {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr std::size_t kLengthAt = 1;
constexpr std::size_t kTextAt = 2;

std::optional<uint8_t> DecodeNibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// Reads hex byte pairs from a text, keeping the running 8-bit sum.
class HexReader {
  public:
    HexReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}
    // Gives nothing at the end of the text or on a bad digit, and then leaves the position and the
    // sum as they were.
    std::optional<uint8_t> Next() {
        if (at_ + 2 > text_.size()) return std::nullopt;
        auto value = DecodeHexByte(text_[at_], text_[at_ + 1]);
        if (!value) return std::nullopt;
        at_ += 2;
        sum_ = static_cast<uint8_t>(sum_ + *value);
        return value;
    }
    std::size_t position() const { return at_; }
    uint8_t sum() const { return sum_; }

  private:
    std::string_view text_;
    std::size_t at_;
    uint8_t sum_ = 0;
};

// Decodes the record whose ':' stands at `start`; fills `out` and returns where the record
// ends, or nothing when it is malformed.
std::optional<std::size_t> DecodeRecord(std::string_view text, std::size_t start,
                                        ParsedRecord& out) {
    HexReader reader(text, start + 1);
    auto code = reader.Next();
    auto high = reader.Next();
    auto low = reader.Next();
    if (!code || !high || !low) return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(*high) << 8 | *low;
    // A length the text cannot hold is rejected before any byte is stored.
    if (size + 1 > out.buffer.size() || reader.position() + 2 * (size + 1) > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i <= size; ++i) {  // payload, then the checksum byte
        auto byte = reader.Next();
        if (!byte) return std::nullopt;
        // Stored before the checksum is known, so a rejected record can leave bytes here; the
        // caller sets payloadSize to 0 for it.
        out.buffer[i] = *byte;
    }
    // The checksum byte was read through the same reader, so an intact record brings the sum to 0.
    if (reader.sum() != 0) return std::nullopt;
    out.code = *code;
    out.payloadSize = size;
    return reader.position();
}

}  // namespace

HexPair EncodeHexByte(uint8_t value) {
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::optional<uint8_t> DecodeHexByte(char high, char low) {
    auto h = DecodeNibble(high);
    auto l = DecodeNibble(low);
    if (!h || !l) return std::nullopt;
    return static_cast<uint8_t>(*h << 4 | *l);
}

// Code 229 with the single payload byte 0 sums to 229 + 0 + 1 + 0 = 230, so the checksum is 256 -
// 230 = 26 and the text reads :E50001001A.
uint8_t RecordChecksum(uint8_t code, std::span<const uint8_t> payload) {
    uint8_t sum = static_cast<uint8_t>(code + (payload.size() >> 8) + (payload.size() & 0xFF));
    for (uint8_t b : payload) sum = static_cast<uint8_t>(sum + b);
    return static_cast<uint8_t>(-sum);
}

bool OutputRecord::Build(uint8_t code, std::span<const uint8_t> payload) {
    // Clearing the previous record's bytes is enough to keep the tail zero, since nothing beyond
    // length_ was written. It happens before the size check, so a refused payload leaves an empty
    // buffer.
    std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length_), 0);
    length_ = 0;
    // The limit is (255 - 13) / 2 = 121 bytes, which gives a length of exactly 255.
    if (payload.size() > kMaxPayload) return false;
    std::size_t at = kTextAt;
    auto put = [&](uint8_t value) {
        const HexPair pair = EncodeHexByte(value);
        buffer_[at++] = static_cast<uint8_t>(pair.high);
        buffer_[at++] = static_cast<uint8_t>(pair.low);
    };
    buffer_[0] = kReportId;
    buffer_[at++] = kRecordStart;
    put(code);
    put(static_cast<uint8_t>(payload.size() >> 8));
    put(static_cast<uint8_t>(payload.size() & 0xFF));
    for (uint8_t b : payload) put(b);
    put(RecordChecksum(code, payload));
    buffer_[at++] = kCr;
    buffer_[at++] = kLf;
    length_ = at;
    // Filled in last, once the end of the record is known.
    buffer_[kLengthAt] = static_cast<uint8_t>(length_);
    return true;
}

std::span<const uint8_t> OutputRecord::report(std::size_t count) const {
    return std::span<const uint8_t>(buffer_).first(std::min(count, buffer_.size()));
}

std::string_view OutputRecord::text() const {
    if (length_ == 0) return {};
    // Leaves out the report id and length byte in front and CR LF behind: a one-byte payload has
    // length 15 and 11 characters of text.
    return {reinterpret_cast<const char*>(buffer_.data()) + kTextAt, length_ - kTextAt - 2};
}

void ParseInputReport(std::span<const uint8_t> report,
                      const std::function<void(const ParsedRecord&)>& sink) {
    if (report.empty()) return;
    // The length byte comes from the device, so it is capped by what the report really holds.
    const std::size_t size = std::min<std::size_t>(report[0], report.size() - 1);
    const std::string_view text(reinterpret_cast<const char*>(report.data()) + 1, size);
    // One object is reused for all records, so a sink must copy what it wants to keep.
    ParsedRecord record;
    std::size_t start = text.find(kRecordStart);
    while (start != std::string_view::npos) {
        if (auto end = DecodeRecord(text, start, record)) {
            record.valid = true;
            record.text = text.substr(start, *end - start);
            sink(record);
            start = text.find(kRecordStart, *end);
            continue;
        }
        const std::size_t next = text.find(kRecordStart, start + 1);
        record.valid = false;
        record.payloadSize = 0;
        std::string_view dropped = text.substr(
            start, next == std::string_view::npos ? std::string_view::npos : next - start);
        // Cuts the dropped text at its line end or zero padding. The explicit length 3 keeps the
        // NUL in the set; with none found, the whole text stays.
        const std::size_t printable = dropped.find_first_of(std::string_view("\r\n\0", 3));
        record.text = dropped.substr(0, printable);
        sink(record);
        start = next;
    }
}

}  // namespace kdsp
