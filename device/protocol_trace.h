#pragma once
// A line-by-line log of the device link (--trace FILE): every record written to the device
// ('>'), every record received and dispatched ('<'), every received record that was dropped
// ('x'). Each line: milliseconds since the trace started, the mark, the record text from the
// ':' through its checksum digits, and for valid records two spaces and a short decoding.

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/platform_file.h"

namespace kdsp {

enum class TraceDirection : char { ToDevice = '>', FromDevice = '<', Dropped = 'x' };

class ProtocolTrace {
  public:
    // Told once, with a fixed text naming the file, when a line could not be written.
    using FailureReport = std::function<void(const std::string&)>;

    // Logs into `out`, which must outlive the trace.
    explicit ProtocolTrace(std::ostream& out);
    // Logs into a regular file, replacing it; ok() tells whether it could be opened (a FIFO
    // or a device is refused at once, never waited for). The first line that cannot be
    // written (full disk) ends the trace and is reported.
    ProtocolTrace(const std::string& path, FailureReport report);

    bool ok() const { return out_ != nullptr || file_.isOpen(); }
    // Why the file could not be opened: "Can't write FILE", with the reason when known.
    std::string openError() const;

    void Log(TraceDirection direction, std::string_view text, std::string_view description = {});
    // A framed record, decoded from its code and payload.
    void LogRecord(TraceDirection direction, std::string_view text, uint8_t code,
                   std::span<const uint8_t> payload);

  private:
    void Write(const std::string& line);

    std::string path_;
    PlatformFile file_;
    FileOpen opened_ = FileOpen::Failed;
    FailureReport report_;
    std::ostream* out_ = nullptr;
    QElapsedTimer clock_;
    std::mutex mutex_;  // the virtual processor may log from its own thread
};

// "block 3", "ack", "version 16", "read slot 240 mode 0", ...
std::string DescribeRecord(uint8_t code, std::span<const uint8_t> payload);

}  // namespace kdsp
