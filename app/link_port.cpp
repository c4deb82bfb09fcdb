/*
 * Builds a DeviceLink over the bus it is given, hands the editor's commands to it and passes the
 * link's changes on to the matching DevicePort members.
 */
#include "app/link_port.h"

#include "protocol/command_codes.h"

namespace kdsp {

// The parameter is empty once moved from, so the link is built from *bus_.
LinkPort::LinkPort(std::unique_ptr<HidBus> bus, ParameterImage& live, MaxVolumes& maxVolumes,
                   Prompter& prompter)
    : bus_(std::move(bus)),
      notices_(prompter),
      link_(std::make_unique<DeviceLink>(*bus_, live, maxVolumes, notices_)) {
    connect(link_.get(), &DeviceLink::connectionChanged, this, &DevicePort::connectionChanged);
    connect(link_.get(), &DeviceLink::maxVolumesChanged, this, &DevicePort::maxVolumesChanged);
}

LinkPort::~LinkPort() = default;

bool LinkPort::readSlotAndWait(uint8_t slot) {
    return link_->ReadSlotAndWait(slot, kReadModeUser).ok();
}

void LinkPort::send(const DeviceCommand& command) {
    const auto bytes = command.bytes();
    // The fixed-size subspan needs exactly one leading byte plus eq_band::kSize bytes; a band
    // command of another size goes out as plain bytes.
    if (command.sender == DeviceCommand::Sender::Band && bytes.size() == 1 + eq_band::kSize) {
        link_->SendBand(bytes[0], bytes.subspan<1, eq_band::kSize>());
        return;
    }
    link_->SendBytes(command.code, bytes);
}

}  // namespace kdsp
