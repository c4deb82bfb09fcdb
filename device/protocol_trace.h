#pragma once
// A line-by-line log of the device link (--trace FILE): every record written to the device
// ('>'), every record received and dispatched ('<'), every received record that was dropped
// ('x'). Each line: milliseconds since the trace started, the mark, the record text from the
// ':' through its checksum digits, and for valid records two spaces and a short decoding.

#include <QElapsedTimer>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kdsp {

enum class TraceDirection : char { ToDevice = '>', FromDevice = '<', Dropped = 'x' };

class ProtocolTrace {
  public:
    // Logs into `out`, which must outlive the trace.
    explicit ProtocolTrace(std::ostream& out);
    // Logs into a file, replacing it; ok() tells whether it could be created.
    explicit ProtocolTrace(const std::string& path);

    bool ok() const { return out_ != nullptr && out_->good(); }

    void Log(TraceDirection direction, std::string_view text, std::string_view description = {});
    // A framed record, decoded from its code and payload.
    void LogRecord(TraceDirection direction, std::string_view text, uint8_t code,
                   std::span<const uint8_t> payload);

  private:
    std::ofstream file_;
    std::ostream* out_ = nullptr;
    QElapsedTimer clock_;
    std::mutex mutex_;  // the virtual processor may log from its own thread
};

// "block 3", "ack", "version 16", "read slot 240 mode 0", ...
std::string DescribeRecord(uint8_t code, std::span<const uint8_t> payload);

}  // namespace kdsp
