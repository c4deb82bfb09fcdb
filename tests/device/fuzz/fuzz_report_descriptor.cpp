// libFuzzer target for the HID report-descriptor parser: whatever a device declares, the
// parser reads only the descriptor and gives lengths within what a HID report can carry.
#include <cstdlib>

#include "device/hid_report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto lengths = kdsp::ParseReportDescriptor({data, size});
    if (!lengths) return 0;
    // The parser refuses more than 2^24 bits in one report: 2^21 bytes and the id byte.
    constexpr int kLongest = (1 << 21) + 1;
    for (const int length : {lengths->input, lengths->output, lengths->feature}) {
        if (length < 0 || length > kLongest) std::abort();
    }
    return 0;
}
