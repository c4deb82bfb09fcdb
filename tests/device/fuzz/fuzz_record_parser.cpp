// libFuzzer target for the input-report parser: whatever the device sends, the parser reads
// only the report, and every record it accepts frames back to the same text.
#include <cstdlib>

#include "protocol/record_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> report(data, size);
    const char* begin = reinterpret_cast<const char*>(data);
    kdsp::ParseInputReport(report, [&](const kdsp::ParsedRecord& record) {
        if (record.text.empty() || record.text.front() != kdsp::kRecordStart) std::abort();
        if (record.text.data() < begin || record.text.data() + record.text.size() > begin + size) {
            std::abort();
        }
        if (!record.valid || record.payloadSize > kdsp::kMaxPayload) return;
        kdsp::OutputRecord framed;
        if (!framed.Build(record.code, record.payload()) || framed.text() != record.text) {
            std::abort();
        }
    });
    return 0;
}
