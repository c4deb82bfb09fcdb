/*
 * Turns version and maximum-volume records into a Reply for the caller to act on, remembering the
 * last version and whether a mismatch was already told.
 */
#include "protocol/greeting.h"

#include "protocol/command_codes.h"

namespace kdsp {

OutRecord GreetingMachine::Request() const {
    return OutRecord{code::kGreeting, {code::kGreetingValue}, 1};
}

void GreetingMachine::OnConnected() {
    mismatchTold_ = false;
}

GreetingMachine::Reply GreetingMachine::OnRecord(uint8_t code, std::span<const uint8_t> payload) {
    if (code == code::kVersionReply && !payload.empty()) return OnVersion(payload[0]);
    Reply reply;
    // A shorter payload yields an empty Reply.
    if (code == code::kMaxVolumesReply && payload.size() >= 2) {
        reply.maxVolumes = MaxVolumes{payload[0], payload[1]};
    }
    return reply;
}

GreetingMachine::Reply GreetingMachine::OnVersion(uint8_t version) {
    version_ = version;
    // Version 31 still matches, 32 does not.
    versionOk_ = version < code::kFirstUnsupportedVersion;
    Reply reply;
    reply.versionChanged = true;
    if (!versionOk_ && !mismatchTold_) {
        mismatchTold_ = true;
        reply.tellMismatch = true;
    }
    return reply;
}

}  // namespace kdsp
