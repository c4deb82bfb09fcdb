/*
 * Turns link records into one-line text and writes them to a stream or a log file. LogRecord
 * decodes code and payload through DescribeRecord and hands the result to Log, which stamps the
 * line and passes it to Write under the mutex. The constructor used fixes the destination: a
 * non-null out_ means the stream, otherwise the file. A failed file write closes the file, and
 * that closed state silences later lines.
 */
#include "device/protocol_trace.h"

#include <string>
#include <utility>

#include "core/file_io.h"
#include "core/parameter_commands.h"
#include "protocol/command_codes.h"

namespace kdsp {

namespace {

constexpr std::string_view kTraceStopped = "warning: ";
constexpr std::string_view kTraceStoppedEnd = ", the trace stops here";

std::string Num(unsigned value) {
    return std::to_string(value);
}

std::string DescribeParameter(std::string_view name, std::span<const uint8_t> p) {
    std::string text(name);
    if (p.size() == 1) return text + " " + Num(p[0]);
    // The payload size picks the reading: one byte is the value, two are a little-endian word, so
    // bytes 16 and 1 give 16 + 256 = 272.
    if (p.size() == 2) return text + " " + Num(p[0] | p[1] << 8);
    if (!p.empty()) return text + " " + Num(p[0]);  // the index of an indexed record
    return text;
}

std::string DescribeBlock(std::span<const uint8_t> p) {
    if (p.size() < 2 || p[0] != code::kBlockMarker) return "block without marker";
    return "block " + Num(p[1]);
}

}  // namespace

std::string DescribeRecord(uint8_t c, std::span<const uint8_t> p) {
    // Bytes past the end read as 0, so a short record is still described and not read out of
    // bounds: an empty payload gives "read slot 0 mode 0".
    auto byte = [&](std::size_t i) -> unsigned { return i < p.size() ? p[i] : 0; };
    switch (c) {
        case code::kReadSlot:
            return "read slot " + Num(byte(0)) + " mode " + Num(byte(1));
        case code::kWriteBlock:
        case code::kReadBlock:
            return DescribeBlock(p);
        case code::kStoreSlot:
            return "store slot " + Num(byte(0)) + " max vol " + Num(byte(1)) + " " + Num(byte(2));
        case code::kGreeting:
            return "greeting";
        case code::kMaxVolumesReply:
            return "max volumes " + Num(byte(0)) + " " + Num(byte(1));
        case code::kReadEnd:
            return byte(0) == code::kBlockMarker ? "end of read" : "end of read without marker";
        case code::kVersionReply:
            return "version " + Num(byte(0));
        case code::kAck:
            return byte(0) == code::kAckValue ? "ack" : "reply 240 value " + Num(byte(0));
        default:
            break;
    }
    if (const ParameterCommand* command = FindParameterCommand(c)) {
        return DescribeParameter(command->name, p);
    }
    return "code " + Num(c);
}

ProtocolTrace::ProtocolTrace(std::ostream& out) : out_(&out) {
    clock_.start();
}

ProtocolTrace::ProtocolTrace(const std::string& path, FailureReport report)
    : path_(path), report_(std::move(report)) {
    // A failed open is not told through report_; the caller has to ask ok() and then openError().
    opened_ = PlatformFile::OpenForLog(path, file_);
    clock_.start();
}

std::string ProtocolTrace::openError() const {
    std::string text = std::string(kCantWritePrefix) + path_;
    if (opened_ == FileOpen::NotRegular) text.append(kNotRegularFile);
    return text;
}

void ProtocolTrace::Log(TraceDirection direction, std::string_view text,
                        std::string_view description) {
    // Read before the lock, so a line that waits for another thread keeps the time it was logged
    // at.
    std::string line = std::to_string(clock_.elapsed());
    line.append(1, ' ').append(1, static_cast<char>(direction)).append(1, ' ').append(text);
    if (!description.empty()) line.append("  ").append(description);
    line.append(1, '\n');
    std::lock_guard lock(mutex_);
    Write(line);
}

// A trace with a hole would mislead, so the first line the disk refuses ends it, and the
// user hears of it once rather than once a line.
void ProtocolTrace::Write(const std::string& line) {
    if (out_ != nullptr) {
        *out_ << line << std::flush;
        return;
    }
    if (!file_.isOpen()) return;
    if (file_.WriteAll({reinterpret_cast<const uint8_t*>(line.data()), line.size()})) return;
    // Closed before the report, so isOpen() turns later lines away and the report comes once. The
    // callback runs while Log still holds the mutex and must not log into the same trace.
    file_.Close();
    if (report_) report_(std::string(kTraceStopped) + openError() + std::string(kTraceStoppedEnd));
}

void ProtocolTrace::LogRecord(TraceDirection direction, std::string_view text, uint8_t code,
                              std::span<const uint8_t> payload) {
    Log(direction, text, DescribeRecord(code, payload));
}

}  // namespace kdsp
