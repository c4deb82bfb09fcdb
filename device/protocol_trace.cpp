#include "device/protocol_trace.h"

#include <string>

#include "core/parameter_commands.h"
#include "protocol/command_codes.h"

namespace kdsp {

namespace {

std::string Num(unsigned value) {
    return std::to_string(value);
}

std::string DescribeParameter(std::string_view name, std::span<const uint8_t> p) {
    std::string text(name);
    if (p.size() == 1) return text + " " + Num(p[0]);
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

ProtocolTrace::ProtocolTrace(const std::string& path)
    : file_(path, std::ios::out | std::ios::trunc) {
    if (file_) out_ = &file_;
    clock_.start();
}

void ProtocolTrace::Log(TraceDirection direction, std::string_view text,
                        std::string_view description) {
    if (out_ == nullptr) return;
    std::lock_guard lock(mutex_);
    *out_ << clock_.elapsed() << ' ' << static_cast<char>(direction) << ' ' << text;
    if (!description.empty()) *out_ << "  " << description;
    *out_ << '\n';
    out_->flush();
}

void ProtocolTrace::LogRecord(TraceDirection direction, std::string_view text, uint8_t code,
                              std::span<const uint8_t> payload) {
    Log(direction, text, DescribeRecord(code, payload));
}

}  // namespace kdsp
