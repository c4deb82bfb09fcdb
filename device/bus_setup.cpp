/*
 * Builds the bus and the optional trace step by step, stopping at the first failure, and later
 * ends a simulated bus. A failed setup carries an error and its text but neither bus nor trace, so
 * ok() must be checked before the bus is used.
 */
#include "device/bus_setup.h"

#include <cstdlib>

#include "device/hidapi_bus.h"
#include "device/sim_faults.h"
#include "device/virtual_bus.h"

namespace kdsp {
namespace {

BusSetup Failed(BusSetupError error, std::string detail = {}) {
    BusSetup setup;
    setup.error = error;
    setup.detail = std::move(detail);
    return setup;
}

}  // namespace

BusSetup SetUpBus(const BusSetupOptions& options) {
    std::unique_ptr<ProtocolTrace> trace;
    if (!options.traceFile.empty()) {
        trace = std::make_unique<ProtocolTrace>(options.traceFile, options.traceFailure);
        if (!trace->ok()) return Failed(BusSetupError::TraceFile, trace->openError());
    }
    BusSetup setup;
    if (!options.simulate) {
        setup.bus = std::make_unique<HidapiBus>();
    } else {
        const char* faultText = std::getenv(kSimFaultsVariable);
        std::string error;
        // getenv gives null for an unset variable; the parser then gets an empty text instead.
        const auto faults = ParseSimFaults(faultText == nullptr ? "" : faultText, &error);
        if (!faults) return Failed(BusSetupError::Faults, error);
        if (options.stateFile.empty()) {
            setup.bus = std::make_unique<VirtualBus>(*faults);
        } else {
            setup.bus = VirtualBus::WithStateFile(options.stateFile, *faults, &error);
            if (!setup.bus) return Failed(BusSetupError::StateFile, error);
        }
    }
    setup.trace = std::move(trace);
    return setup;
}

std::string FinishBus(HidBus& bus) {
    auto* simulated = qobject_cast<VirtualBus*>(&bus);
    // The cast gives null for any bus that is not a VirtualBus.
    if (simulated == nullptr) return {};
    simulated->Finish();
    const std::string error = simulated->StateSaveError();
    // No suffix on an empty error, because empty means success to the caller.
    return error.empty() ? error : error + ": the simulated processor's state is not kept";
}

}  // namespace kdsp
