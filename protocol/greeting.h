#pragma once
// The greeting at connection: the editor sends 229 (0); the device answers with its version
// (230) and its two maximum volumes (186: MusicMaxVol, MicMaxVol). Versions from 32 on do not
// match this editor; that is told once per connection, however often the device repeats its
// reply.

#include <cstdint>
#include <optional>
#include <span>

#include "core/parameter_image.h"
#include "protocol/transfer.h"

namespace kdsp {

class GreetingMachine {
  public:
    OutRecord Request() const;
    // A new device: its version is unknown again and a mismatch is told anew.
    void OnConnected();

    struct Reply {
        bool versionChanged = false;
        bool tellMismatch = false;             // tell the user now
        std::optional<MaxVolumes> maxVolumes;  // reply 186 with both values
    };
    Reply OnRecord(uint8_t code, std::span<const uint8_t> payload);
    Reply OnVersion(uint8_t version);

    bool versionOk() const { return versionOk_; }
    int version() const { return version_; }  // -1 before the first reply 230

  private:
    bool versionOk_ = false;
    bool mismatchTold_ = false;
    int version_ = -1;
};

}  // namespace kdsp
