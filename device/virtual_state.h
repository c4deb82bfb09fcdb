#pragma once
// What the virtual processor remembers: its ten slotImages, its current settings, the two maximum
// volumes and the two L-R controls of the echo that live outside the image. It can be kept
// in a state file, so that separate runs of the editor and the command-line tool meet the
// same device.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/parameter_image.h"
#include "protocol/command_codes.h"

namespace kdsp {

struct VirtualState {
    std::array<ParameterImage, kSlotCount> slotImages{};
    ParameterImage current{};
    MaxVolumes maxVolumes{};
    int8_t echoDelayLR = 0;
    int8_t echoPreDelayLR = 0;

    // A new processor: the default image, stamped, in every slot and in its settings.
    static VirtualState Fresh();
    bool operator==(const VirtualState&) const = default;
};

// The state file's text: JSON with the slots and the settings in hexadecimal. A text that is
// no state file gives false and leaves `state` alone.
bool DecodeVirtualState(std::span<const uint8_t> bytes, VirtualState& state);
std::vector<uint8_t> EncodeVirtualState(const VirtualState& state);

// Two programs may share one state file. A save takes from `mine` what this program changed
// since `base` (what it last read or saved: each slot, the current settings, the maximum
// volumes and each L-R control on its own) and the rest from `theirs`, the file as it is now.
VirtualState MergeVirtualState(const VirtualState& base, const VirtualState& mine,
                               const VirtualState& theirs);

// A missing file gives a fresh state; a file that is not a state file gives false and a
// reason, and leaves `state` alone.
bool LoadVirtualState(const std::string& path, VirtualState& state, std::string* error);
// Written to a temporary file and renamed into place.
bool SaveVirtualState(const std::string& path, const VirtualState& state, std::string* error);

}  // namespace kdsp
