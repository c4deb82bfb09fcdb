// libFuzzer target for the virtual processor's state file: any bytes are either refused,
// leaving the state as it was, or give a state that saves to a file reading back the same.
#include <cstdlib>

#include "device/virtual_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kdsp::VirtualState state = kdsp::VirtualState::Fresh();
    state.echoDelayLR = 7;
    const kdsp::VirtualState before = state;
    if (!kdsp::DecodeVirtualState({data, size}, state)) {
        if (!(state == before)) std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = kdsp::EncodeVirtualState(state);
    kdsp::VirtualState again;
    if (!kdsp::DecodeVirtualState(saved, again) || !(again == state)) std::abort();
    return 0;
}
