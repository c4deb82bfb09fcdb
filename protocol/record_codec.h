#pragma once
// Framing of the device's text records, without any I/O. A record is ':' followed by
// uppercase hex digits -- command code, 16-bit payload length (high byte first), payload
// bytes, checksum -- and CR LF. The checksum makes the code, both length bytes, the payload
// and itself sum to 0 modulo 256.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace kdsp {

// Output reports are built in a zero-filled buffer of this size: report id 0, the record
// length L (report id through LF), the record text, then zeros.
inline constexpr std::size_t kOutputBufferSize = 1024;
inline constexpr uint8_t kReportId = 0;
inline constexpr char kRecordStart = ':';
// L = kRecordOverhead + 2 n: report id, length byte, ':', code, two length bytes,
// checksum, CR, LF.
inline constexpr std::size_t kRecordOverhead = 13;
// L is one byte, which bounds the payload.
inline constexpr std::size_t kMaxPayload = (255 - kRecordOverhead) / 2;
// Input records: ':', code, length, checksum as hex text (no CR LF).
inline constexpr std::size_t kRecordTextOverhead = 9;

struct HexPair {
    char high;
    char low;
};
HexPair EncodeHexByte(uint8_t value);
// Only '0'..'9' and 'A'..'F' are digits; anything else gives nothing.
std::optional<uint8_t> DecodeHexByte(char high, char low);

uint8_t RecordChecksum(uint8_t code, std::span<const uint8_t> payload);

constexpr std::size_t RecordLength(std::size_t payloadSize) {
    return kRecordOverhead + 2 * payloadSize;
}

// One output report buffer. `Build` frames a record into it; the bytes after the record
// are always zero.
class OutputRecord {
  public:
    // False (and an empty buffer) when the payload is longer than kMaxPayload.
    bool Build(uint8_t code, std::span<const uint8_t> payload);
    // L: the bytes from the report id through the LF.
    std::size_t length() const { return length_; }
    std::span<const uint8_t> bytes() const { return buffer_; }
    // The first `count` bytes, as written to a device whose output reports are that long.
    std::span<const uint8_t> report(std::size_t count) const;
    // ':' through the checksum digits.
    std::string_view text() const;

  private:
    std::array<uint8_t, kOutputBufferSize> buffer_{};
    std::size_t length_ = 0;
};

// One record found in an input report. Dropped records (bad digits, cut off, bad checksum)
// are reported too, so that a trace can show them; only valid ones are dispatched.
struct ParsedRecord {
    bool valid = false;
    uint8_t code = 0;
    std::size_t payloadSize = 0;
    // Payload bytes followed by the checksum byte, as the reply handlers read them. An input
    // text of at most 255 characters cannot hold more.
    std::array<uint8_t, 128> buffer{};
    // ':' through the checksum digits; for a dropped record, up to the next ':' or the end
    // of the text. Points into the report.
    std::string_view text;

    std::span<const uint8_t> payload() const { return {buffer.data(), payloadSize}; }
};

// Calls `sink` for every record of an input report, in order. Byte 0 of the report is the
// length of the text after it; never more than the report holds is read. After a dropped
// record the search goes on at the character after its ':', so one damaged record never
// hides the ones behind it.
void ParseInputReport(std::span<const uint8_t> report,
                      const std::function<void(const ParsedRecord&)>& sink);

}  // namespace kdsp
