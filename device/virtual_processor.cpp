/*
 * Turns one output report into the input reports that answer it. HandleOutputReport passes each
 * valid record to HandleRecord, which dispatches on its code and appends the replies to one list
 * in sending order. Writing a slot takes two steps: TakeBlock gathers blocks in writeBuffer_, then
 * Store copies that buffer into state_; parameter commands change state_.current at once. Faults
 * alter the replies along the way, while removals and stores are left as flags for the caller to
 * collect. Nothing here locks, so calls must be serialized from outside.
 */
#include "device/virtual_processor.h"

#include <algorithm>
#include <array>
#include <utility>

#include "protocol/command_codes.h"
#include "protocol/image_blocks.h"
#include "protocol/record_codec.h"

namespace kdsp {

namespace {

constexpr uint8_t kNoMarker = 0;

// Reply 206 carrying one block of an image; `corrupt` changes its first image byte.
std::vector<uint8_t> BlockReport(const ParameterImage& image, std::size_t block, bool corrupt) {
    std::array<uint8_t, 2 + kBlockSize> payload{code::kBlockMarker, static_cast<uint8_t>(block)};
    const std::size_t length = BlockLength(block);
    std::copy_n(image.bytes.begin() + static_cast<long>(BlockOffset(block)), length,
                payload.begin() + 2);
    // Flipping one bit surely changes the byte, 0x40 to 0x41 for instance. It happens before the
    // record is built, so the record stays well formed and just the image data is wrong.
    if (corrupt) payload[2] ^= 0x01;
    // A block shorter than kBlockSize goes out at its own length, without the array's trailing
    // zeros.
    return MakeInputReport(code::kReadBlock, std::span(payload).first(2 + length));
}

// A write that would pass the image's end is dropped whole, not clipped: two bytes at kImageSize -
// 1 change nothing.
void Put(ParameterImage& image, std::size_t at, std::span<const uint8_t> bytes) {
    if (at + bytes.size() > kImageSize) return;
    std::copy(bytes.begin(), bytes.end(), image.bytes.begin() + static_cast<long>(at));
}

}  // namespace

std::vector<uint8_t> MakeInputReport(uint8_t code, std::span<const uint8_t> payload) {
    OutputRecord record;
    record.Build(code, payload);
    // The output framing behind the report id: the length byte, then the text.
    std::vector<uint8_t> report(kInputReportSize, 0);
    const std::span<const uint8_t> framed = record.bytes().subspan(1, record.length() - 1);
    std::copy_n(framed.begin(), std::min(framed.size(), report.size()), report.begin());
    // The copied length byte counts from the report id, so it is replaced. A record of 12 bytes is
    // the id, the length byte and 10 characters of text, which gives 10 here.
    report[0] = static_cast<uint8_t>(record.length() - 2);  // the text, ':' through LF
    return report;
}

VirtualProcessor::VirtualProcessor(SimFaults faults, VirtualState state)
    : faults_(faults), state_(std::move(state)) {}

// Reading clears the flag, but removed_ stays set, so the fault cannot raise it again.
bool VirtualProcessor::TakeRemovalDue() {
    return std::exchange(removalDue_, false);
}
bool VirtualProcessor::TakeStored() {
    return std::exchange(stored_, false);
}

std::vector<VirtualProcessor::Reply> VirtualProcessor::HandleOutputReport(
    std::span<const uint8_t> report) {
    std::vector<Reply> out;
    if (report.size() < 2) return out;
    // Behind the report id stands the editor's length byte, counted from the report id.
    ParseInputReport(report.subspan(1), [&](const ParsedRecord& record) {
        // An invalid record gets no acknowledgement and does not count towards the record numbers
        // the faults use.
        if (record.valid) HandleRecord(record.code, record.payload(), out);
    });
    return out;
}

void VirtualProcessor::HandleRecord(uint8_t c, std::span<const uint8_t> p,
                                    std::vector<Reply>& out) {
    received_.push_back(c);
    // Counts from 1, as the code is already in received_. With dropAck 3 the third record goes
    // unacknowledged, yet its command is still carried out below.
    const int number = static_cast<int>(received_.size());
    if (number != faults_.dropAck) {
        const std::array<uint8_t, 1> ack{code::kAckValue};
        out.push_back(
            {MakeInputReport(code::kAck, ack), number == faults_.lateAck ? faults_.lateAckMs : 0});
    }
    switch (c) {
        case code::kGreeting: {
            const std::array<uint8_t, 1> version{static_cast<uint8_t>(faults_.version)};
            out.push_back({MakeInputReport(code::kVersionReply, version)});
            // A third byte the editor does not use, as the device sends it.
            const std::array<uint8_t, 3> volumes{state_.maxVolumes.MusicMaxVol,
                                                 state_.maxVolumes.MicMaxVol, 0};
            out.push_back({MakeInputReport(code::kMaxVolumesReply, volumes)});
            Flood(out);
            break;
        }
        case code::kReadSlot:
            AnswerRead(p, out);
            break;
        case code::kWriteBlock:
            TakeBlock(p);
            break;
        case code::kStoreSlot:
            Store(p);
            break;
        default:
            if (c >= code::kFirstParameter && c <= code::kLastParameter) {
                ApplyParameter(c, p);
                // The processor keeps its settings' checksum current, so that a read of
                // them passes the editor's test.
                WriteU16(state_.current, offset::Checksum, ImageChecksum(state_.current));
            }
            break;
    }
    // The test is >= because SetFaults may set a number already passed: removeAfter 5 set after
    // eight records fires at the ninth. Replies to that record are already in the list.
    if (faults_.removeAfter > 0 && number >= faults_.removeAfter && !removed_) {
        removed_ = true;
        removalDue_ = true;
    }
}

void VirtualProcessor::Flood(std::vector<Reply>& out) const {
    const auto floodCode = static_cast<uint8_t>(faults_.floodCode);
    const std::array<uint8_t, 1> version{static_cast<uint8_t>(faults_.version)};
    const std::array<uint8_t, 1> marker{code::kBlockMarker};
    for (int i = 0; i < faults_.flood; ++i) {
        if (floodCode == code::kReadBlock) {
            // Starts over after the last block, so with thirty blocks a flood of 35 sends 0 to 29
            // and then 0 to 4.
            const auto block = static_cast<std::size_t>(i) % kBlockCount;
            out.push_back({BlockReport(state_.current, block, false)});
        } else {
            const bool isVersion = floodCode == code::kVersionReply;
            out.push_back({MakeInputReport(floodCode, isVersion ? version : marker)});
        }
    }
}

const ParameterImage* VirtualProcessor::SlotImage(unsigned slot) const {
    if (slot == kSlotCurrent) return &state_.current;
    if (slot < kSlotCount) return &state_.slotImages[slot];
    return nullptr;
}

void VirtualProcessor::AnswerRead(std::span<const uint8_t> p, std::vector<Reply>& out) {
    const ParameterImage* image = p.empty() ? nullptr : SlotImage(p[0]);
    if (image == nullptr) {
        const std::array<uint8_t, 1> end{kNoMarker};
        out.push_back({MakeInputReport(code::kReadEnd, end)});
        return;
    }
    // The slot named by emptySlot sends no blocks but still ends with the normal marker, unlike an
    // unknown slot, whose end record carries kNoMarker.
    if (static_cast<int>(p[0]) != faults_.emptySlot) {
        for (std::size_t block = 0; block < kBlockCount; ++block) {
            const int b = static_cast<int>(block);
            if (b == faults_.stallBlock) return;  // neither the rest nor the end record
            if (b == faults_.missingBlock) continue;
            std::vector<uint8_t> report = BlockReport(*image, block, b == faults_.corruptBlock);
            // Changes the finished text, unlike corruptBlock, which changes the image byte
            // beforehand. Index 0 is the length and 1 the colon, so this is the third character
            // after the colon; the choice of digit ensures a real change.
            if (b == faults_.badRecordBlock) report[4] = report[4] == '0' ? '1' : '0';
            out.push_back({std::move(report)});
        }
    }
    const std::array<uint8_t, 1> end{code::kBlockMarker};
    out.push_back({MakeInputReport(code::kReadEnd, end)});
}

void VirtualProcessor::TakeBlock(std::span<const uint8_t> p) {
    if (p.size() < 2 || p[0] != code::kBlockMarker || p[1] >= kBlockCount) return;
    // The length must match exactly. A refused block leaves the buffer as it was, and the sender
    // sees no difference, since the acknowledgement is already queued.
    if (p.size() - 2 != BlockLength(p[1])) return;
    Put(writeBuffer_, BlockOffset(p[1]), p.subspan(2));
}

void VirtualProcessor::Store(std::span<const uint8_t> p) {
    // The payload is the slot, then the music and microphone maximum volumes. IsWritableSlot is
    // the sole range check before p[0] indexes slotImages.
    if (p.size() < 3 || !IsWritableSlot(p[0])) return;  // the factory preset stays as it is
    if (p[0] == kSlotCurrent) {
        // Taken as sent, checksum included; it is recomputed only after parameter commands.
        state_.current = writeBuffer_;
    } else {
        state_.slotImages[p[0]] = writeBuffer_;
    }
    state_.maxVolumes = {p[1], p[2]};
    stored_ = true;
}

// The catalog's command table says where each payload goes.
void VirtualProcessor::ApplyParameter(uint8_t c, std::span<const uint8_t> p) {
    const ParameterCommand* command = FindParameterCommand(c);
    if (command == nullptr) return;
    // Commands that land inside the image end here; the rest carry one byte for a value kept
    // beside it. Neither path sets stored_.
    if (const auto write = DecodeImageWrite(*command, p)) {
        Put(state_.current, write->offset, write->bytes);
        return;
    }
    const auto byte = DecodeOutside(*command, p);
    if (!byte) return;
    switch (command->outside) {
        case OutsideValue::MusicMaxVol:
            state_.maxVolumes.MusicMaxVol = *byte;
            break;
        case OutsideValue::MicMaxVol:
            state_.maxVolumes.MicMaxVol = *byte;
            break;
        case OutsideValue::EchoDelayLR:
            // The byte is read as two's complement, so 0xFE becomes -2.
            state_.echoDelayLR = static_cast<int8_t>(*byte);
            break;
        case OutsideValue::EchoPreDelayLR:
            state_.echoPreDelayLR = static_cast<int8_t>(*byte);
            break;
        case OutsideValue::None:
            break;
    }
}

}  // namespace kdsp
