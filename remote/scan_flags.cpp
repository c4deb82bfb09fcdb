#include "remote/scan_flags.h"

#include <vector>

#include "app/scan_order.h"
#include "app/transmit_scheduler.h"

namespace kdsp::remote {
namespace {

// For every image byte, the first scan control whose command carries it. Worked out from
// the commands themselves: each control's command is built and decoded back into the image
// bytes it sets, so the table cannot drift from the scan order or the command layouts.
std::vector<std::optional<std::size_t>> BuildCarriers() {
    std::vector<std::optional<std::size_t>> carriers(kImageSize);
    const ParameterImage image{};
    const MaxVolumes volumes{};
    const ScanSource source{image, volumes, {}, {}};
    const auto rows = ScanOrder();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].count; ++i) {
            const DeviceCommand command = BuildScanCommand(rows[r], source, rows[r].first + i);
            const ParameterCommand* layout = FindParameterCommand(command.code);
            if (layout == nullptr || command.size == 0) continue;
            const auto write = DecodeImageWrite(*layout, command.bytes());
            if (!write) continue;  // a value kept beside the image
            for (std::size_t b = 0; b < write->bytes.size(); ++b) {
                auto& carrier = carriers.at(write->offset + b);
                if (!carrier) carrier = ScanRowStart(r) + i;
            }
        }
    }
    return carriers;
}

}  // namespace

ScanFlags::ScanFlags(TransmitScheduler& scheduler)
    : scheduler_(scheduler), flags_(std::make_unique<bool[]>(ScanControlCount())) {
    const auto rows = ScanOrder();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].count; ++i)
            scheduler_.plug(rows[r].item, rows[r].first + i, &flags_[ScanRowStart(r) + i]);
    }
}

ScanFlags::~ScanFlags() {
    for (std::size_t c = 0; c < ScanControlCount(); ++c) scheduler_.unplug(&flags_[c]);
}

std::optional<std::size_t> ScanFlags::ControlOf(const catalog::Field& field) {
    static const auto carriers = BuildCarriers();
    for (std::size_t b = 0; b < field.size; ++b) {
        if (const auto control = carriers.at(field.offset + b)) return control;
    }
    return std::nullopt;
}

void ScanFlags::raise(std::size_t control) {
    flags_[control] = true;
    scheduler_.wake();
}

}  // namespace kdsp::remote
