#include "app/scan_marks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/scan_order.h"
#include "core/parameter_catalog.h"
#include "core/parameter_commands.h"

namespace kdsp {
namespace {

using ByteControls = std::array<std::optional<std::size_t>, kImageSize>;

// The first control of the table whose command carries each byte, found by building every
// control's command and reading back which bytes its payload sets. The Echo page's two L-R
// controls carry no image bytes; the fields that keep their values (text kinds DelayLR and
// PreDelayLR) map onto them.
ByteControls BuildByteControls() {
    ByteControls owner{};
    const ParameterImage image = DefaultImage();
    const MaxVolumes volumes;
    const ScanSource source{image, volumes, [] { return 0; }, [] { return 0; }};
    const auto rows = ScanOrder();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ParameterCommand* command = FindParameterCommand(rows[r].code);
        if (!command) continue;
        for (std::size_t i = 0; i < rows[r].count; ++i) {
            const DeviceCommand built = BuildScanCommand(rows[r], source, rows[r].first + i);
            const auto write = DecodeImageWrite(*command, built.bytes());
            if (!write) continue;
            for (std::size_t b = 0; b < write->bytes.size(); ++b)
                if (!owner[write->offset + b]) owner[write->offset + b] = ScanRowStart(r) + i;
        }
    }
    for (const catalog::Field& field : catalog::Fields()) {
        std::optional<std::size_t> control;
        if (field.member->text == catalog::TextKind::DelayLR)
            control = ScanControlOf(ScanItem::EchoDelayLR, 0);
        else if (field.member->text == catalog::TextKind::PreDelayLR)
            control = ScanControlOf(ScanItem::EchoPreDelayLR, 0);
        if (!control) continue;
        for (std::size_t b = 0; b < field.size; ++b) owner[field.offset + b] = control;
    }
    return owner;
}

}  // namespace

std::vector<std::size_t> ScanControlsCarrying(std::span<const std::size_t> offsets) {
    static const ByteControls owner = BuildByteControls();
    std::vector<std::size_t> controls;
    for (std::size_t at : offsets)
        if (at < kImageSize && owner[at]) controls.push_back(*owner[at]);
    std::sort(controls.begin(), controls.end());
    controls.erase(std::unique(controls.begin(), controls.end()), controls.end());
    return controls;
}

}  // namespace kdsp
