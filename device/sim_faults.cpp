/*
 * Parses a comma-separated fault list into a SimFaults. ParseSimFaults cuts the text into items
 * and gives each to ApplyItem, which finds the key in a table of member pointers and stores the
 * number there. The first bad item ends the parse, and the partly filled result is discarded.
 */
#include "device/sim_faults.h"

#include <array>
#include <charconv>

namespace kdsp {

namespace {

// Ties a key to the int field it sets, so a new numeric fault needs one table row and no parsing
// code; the bool writeOnly cannot be a row.
struct FaultKey {
    std::string_view name;
    int SimFaults::*field;
};

constexpr std::array<FaultKey, 15> kFaultKeys{{
    {"version", &SimFaults::version},
    {"drop-ack", &SimFaults::dropAck},
    {"late-ack", &SimFaults::lateAck},
    {"late-ack-ms", &SimFaults::lateAckMs},
    {"corrupt-block", &SimFaults::corruptBlock},
    {"bad-record", &SimFaults::badRecordBlock},
    {"missing-block", &SimFaults::missingBlock},
    {"stall-block", &SimFaults::stallBlock},
    {"empty-slot", &SimFaults::emptySlot},
    {"remove-after", &SimFaults::removeAfter},
    {"rearrive-ms", &SimFaults::rearriveMs},
    {"report-length", &SimFaults::reportLength},
    {"latency-ms", &SimFaults::latencyMs},
    {"flood", &SimFaults::flood},
    {"flood-code", &SimFaults::floodCode},
}};
constexpr std::string_view kWriteOnlyKey = "write-only";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool ApplyItem(std::string_view item, SimFaults& faults, std::string& error) {
    const std::size_t eq = item.find('=');
    const std::string_view key = Trim(item.substr(0, eq));
    // Valid as a bare word; "write-only=1" matches no table row either and ends as an unknown
    // fault.
    if (key == kWriteOnlyKey && eq == std::string_view::npos) {
        faults.writeOnly = true;
        return true;
    }
    for (const FaultKey& entry : kFaultKeys) {
        if (entry.name != key) continue;
        const std::string_view value =
            eq == std::string_view::npos ? "" : Trim(item.substr(eq + 1));
        int number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character it cannot use, so the end check rejects "5x"; a
        // value too large for int sets ec. "-1" is accepted.
        if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
            error = "bad number for fault \"" + std::string(key) + "\"";
            return false;
        }
        faults.*entry.field = number;
        return true;
    }
    error = "unknown fault \"" + std::string(key) + "\"";
    return false;
}

}  // namespace

std::optional<SimFaults> ParseSimFaults(std::string_view text, std::string* error) {
    SimFaults faults;
    std::string why;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Doubled or trailing commas are skipped; when a key comes twice, the later value stands.
        if (item.empty()) continue;
        if (!ApplyItem(item, faults, why)) {
            if (error) *error = why;
            return std::nullopt;
        }
    }
    return faults;
}

}  // namespace kdsp
