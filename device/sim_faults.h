#pragma once
// Faults the virtual processor can be told to make, to try the editor's error paths without
// real hardware. Written as a comma-separated list, e.g. in KDSP_SIM_FAULTS:
//   version=40,drop-ack=5,late-ack=3,late-ack-ms=1500,corrupt-block=4,bad-record=2,
//   missing-block=7,stall-block=10,empty-slot=3,remove-after=12,rearrive-ms=200,
//   report-length=64,write-only,latency-ms=2,flood=10000,flood-code=206
// Records are counted from 1 over the processor's whole life, blocks and slots as on the
// device.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/command_codes.h"

namespace kdsp {

struct SimFaults {
    int version = 16;  // reported in reply 230; 32 and above do not match the editor
    int dropAck = 0;   // this record gets no acknowledgement
    int lateAck = 0;   // this record's acknowledgement comes lateAckMs late
    int lateAckMs = 1500;
    int corruptBlock = -1;    // reads send this block with one image byte changed
    int badRecordBlock = -1;  // reads send this block with a broken record checksum
    int missingBlock = -1;    // reads leave this block out
    int stallBlock = -1;      // reads stop before this block: no further block, no end
    int emptySlot = -1;       // this slot answers with the end record and no block
    int removeAfter = 0;      // the device goes away after answering this many records
    int rearriveMs = -1;      // and comes back after this long; -1: it stays away
    int reportLength = 65;    // output report length, report id included
    bool writeOnly = false;   // opened without read access: no input reports
    int latencyMs = 0;        // before the replies to each record
    // After answering each greeting, this many unsolicited replies at once, of the code
    // floodCode: 230 version replies carrying `version`, 206 blocks of the current settings,
    // any other code (207, 208, ...) with the block marker as its only byte.
    int flood = 0;
    int floodCode = code::kVersionReply;

    bool operator==(const SimFaults&) const = default;
};

// The environment variable the editor and the command-line tool read faults from.
inline constexpr const char* kSimFaultsVariable = "KDSP_SIM_FAULTS";

// Empty text gives no faults. Unknown keys and bad numbers give nothing and an error text.
std::optional<SimFaults> ParseSimFaults(std::string_view text, std::string* error = nullptr);

}  // namespace kdsp
