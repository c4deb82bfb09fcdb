// What a program runs its device link over, set up the same way by the editor and the
// command-line tool: the computer's HID devices or the simulated processor (its faults from
// KDSP_SIM_FAULTS, its slots from a state file when one is named), and the protocol trace.
#pragma once

#include <memory>
#include <string>

#include "device/hid_bus.h"
#include "device/protocol_trace.h"

namespace kdsp {

struct BusSetupOptions {
    bool simulate = false;
    std::string stateFile;  // the simulated processor's slots; empty keeps them in memory
    std::string traceFile;  // empty logs nothing
    // Told once when the trace cannot be written on (a full disk); the trace then stops.
    ProtocolTrace::FailureReport traceFailure;
};

enum class BusSetupError {
    None,
    TraceFile,  // the trace file cannot be written; detail names it
    Faults,     // KDSP_SIM_FAULTS names an unknown fault or a bad number
    StateFile,  // the state file cannot be read or is not one
};

struct BusSetup {
    // Declared first so that it outlives the bus, which may log into it.
    std::unique_ptr<ProtocolTrace> trace;
    std::unique_ptr<HidBus> bus;
    BusSetupError error = BusSetupError::None;
    // The fault list's or the state file's own account of what is wrong.
    std::string detail;
    bool ok() const { return error == BusSetupError::None; }
};

// The trace is opened first, so that a bad trace file leaves the state file untouched.
BusSetup SetUpBus(const BusSetupOptions& options);

// Ends the simulated processor of a bus that has a state file, saving it a last time: why
// its state could not be kept (a read-only folder, a full disk), empty when it was or when
// the bus is the real one. Whoever started the program must hear of a failure: the
// simulator's slots would silently be gone at the next run.
std::string FinishBus(HidBus& bus);

}  // namespace kdsp
