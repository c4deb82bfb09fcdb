// Which controls of the scan table carry which image bytes, for the changes the user did not
// make with a control (undo, redo, a switch between A and B): raising those controls sends
// the changed bytes in the scan's own order, with the commands a control would have sent.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kdsp {

// The scan-table controls (see ScanControlOf) that send the given image bytes, each once,
// in table order. Bytes no command carries add nothing.
std::vector<std::size_t> ScanControlsCarrying(std::span<const std::size_t> offsets);

}  // namespace kdsp
