#include "device/device_link.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <algorithm>
#include <array>
#include <optional>

#include "device/hidapi_open_error.h"
#include "device/protocol_trace.h"
#include "protocol/command_codes.h"
#include "protocol/image_blocks.h"
#include "protocol/record_codec.h"

namespace kdsp {

namespace {

bool IsProcessor(const HidDeviceInfo& info) {
    return info.vendorId == kProcessorVendorId && info.productId == kProcessorProductId;
}

}  // namespace

DeviceLink::DeviceLink(HidBus& bus, ParameterImage& live, MaxVolumes& maxVolumes,
                       LinkNotices& notices, QObject* parent)
    : QObject(parent), bus_(bus), live_(live), maxVolumes_(maxVolumes), notices_(notices) {
    readSilence_.setSingleShot(true);
    connect(&readSilence_, &QTimer::timeout, this, &DeviceLink::OnReadSilence);
    connect(&bus_, &HidBus::deviceChange, this, &DeviceLink::OnDeviceChange);
}

DeviceLink::~DeviceLink() = default;

// --- Connection ----------------------------------------------------------------------------

LinkState DeviceLink::State() const {
    if (connected_) return LinkState::Connected;
    return unopenable_ ? LinkState::NotAccessible : LinkState::NoProcessor;
}

bool DeviceLink::HasReadableDevice() const {
    return device_ && device_->readable();
}

void DeviceLink::OnDeviceChange() {
    ++deviceGeneration_;
    DropCurrentDevice();
    const std::optional<std::string> openError = Enumerate();
    emit connectionChanged(connected_);
    WakeWaits();
    // Messages last: their nested loop may deliver the next device change.
    if (read_.open()) {
        read_.OnDeviceLost();
        FinishRead(ReadResult(TransferStatus::DeviceLost));
    }
    if (openError) Tell(LinkNotice::CannotOpenDevice, *openError);
}

void DeviceLink::DropCurrentDevice() {
    connected_ = false;
    pendingAcks_ = 0;
    lateAckPossible_ = false;  // the dropped device's reports are no longer delivered
    if (!device_) return;
    disconnect(device_.get(), nullptr, this, nullptr);
    // The device may be in the middle of emitting the report that led here.
    device_.release()->deleteLater();
}

std::optional<std::string> DeviceLink::Enumerate() {
    const std::vector<HidDeviceInfo> infos = bus_.enumerate();
    std::optional<HidDeviceInfo> unopenable;
    std::set<std::string> stillUnopenable;
    // When several processors are present, the one enumerated last is current.
    for (auto it = infos.rbegin(); it != infos.rend() && !device_; ++it) {
        if (!IsProcessor(*it)) continue;
        device_ = bus_.open(*it);
        if (!device_) {
            stillUnopenable.insert(it->path);
            if (!unopenable) unopenable = *it;
        }
    }
    if (device_) {
        connected_ = true;
        syncPending_ = true;
        greeting_.OnConnected();
        if (device_->readable()) {
            connect(device_.get(), &HidDevice::inputReport, this, &DeviceLink::OnInputReport);
        }
    }
    // Told once while it stays present, and only when no processor could be opened at all.
    std::set<std::string> told;
    for (const std::string& path : stillUnopenable) {
        if (reportedUnopenable_.contains(path)) told.insert(path);
    }
    const bool tell = !device_ && unopenable && !told.contains(unopenable->path);
    if (tell) told.insert(unopenable->path);
    reportedUnopenable_ = std::move(told);
    // Kept while the processor stays unopenable: the main page tells it on request.
    unopenable_ = !device_ && unopenable;
    accessProblem_ = unopenable_ ? bus_.openError() : std::string();
    if (!tell) return std::nullopt;
    return accessProblem_;
}

// --- Records -------------------------------------------------------------------------------

SendStatus DeviceLink::WriteRecordChecked(uint8_t code, std::span<const uint8_t> payload) {
    if (!device_) return SendStatus::NoDevice;
    OutputRecord record;
    const int reportLength = device_->outputReportLength();
    if (!record.Build(code, payload) || reportLength < static_cast<int>(record.length())) {
        Tell(LinkNotice::SizeTooLarge);
        return SendStatus::TooLarge;
    }
    if (trace_) trace_->LogRecord(TraceDirection::ToDevice, record.text(), code, payload);
    bool written = false;
    if (static_cast<std::size_t>(reportLength) <= record.bytes().size()) {
        written = device_->writeOutputReport(record.report(reportLength));
    } else {
        std::vector<uint8_t> padded(record.bytes().begin(), record.bytes().end());
        padded.resize(static_cast<std::size_t>(reportLength), 0);
        written = device_->writeOutputReport(padded);
    }
    // Counted even when the write failed: the count is reset with the device list.
    ++pendingAcks_;
    write_.OnRecordWritten();
    return written ? SendStatus::Written : SendStatus::Failed;
}

void DeviceLink::WriteRecord(uint8_t code, std::span<const uint8_t> payload) {
    WriteRecordChecked(code, payload);
}

void DeviceLink::OnInputReport(const QByteArray& data) {
    ParseInput({reinterpret_cast<const uint8_t*>(data.constData()),
                static_cast<std::size_t>(data.size())});
}

void DeviceLink::ParseInput(std::span<const uint8_t> report) {
    ParseInputReport(report, [this](const ParsedRecord& record) {
        if (!record.valid) {
            if (trace_) trace_->Log(TraceDirection::Dropped, record.text);
            return;
        }
        if (trace_) {
            trace_->LogRecord(TraceDirection::FromDevice, record.text, record.code,
                              record.payload());
        }
        Dispatch(record);
    });
}

void DeviceLink::Dispatch(const ParsedRecord& record) {
    const std::span<const uint8_t> payload = record.payload();
    switch (record.code) {
        case code::kMaxVolumesReply:
        case code::kVersionReply:
            OnGreetingReply(greeting_.OnRecord(record.code, payload));
            break;
        case code::kReadBlock:
        case code::kReadEnd:
            OnReadRecord(record.code, payload);
            break;
        case code::kAck:
            OnAck(payload);
            break;
        default:
            break;  // replies the editor does not use
    }
}

// --- Senders -------------------------------------------------------------------------------

void DeviceLink::SendByte(uint8_t code, uint8_t value) {
    const std::array<uint8_t, 1> payload{value};
    SendBytes(code, payload);
}

void DeviceLink::SendBytes(uint8_t code, std::span<const uint8_t> bytes) {
    if (!connected_) return;
    WriteRecordChecked(code, bytes);
}

void DeviceLink::SendIndexed(uint8_t code, uint8_t index, std::span<const uint8_t> bytes) {
    if (!connected_) return;
    std::vector<uint8_t> payload;
    payload.reserve(bytes.size() + 1);
    payload.push_back(index);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    WriteRecordChecked(code, payload);
}

void DeviceLink::SendBand(uint8_t index, std::span<const uint8_t, eq_band::kSize> record) {
    std::array<uint8_t, eq_band::kSize> copy;
    std::copy(record.begin(), record.end(), copy.begin());
    // A bypassed band keeps its gain in the image; the device gets it flat.
    if (copy[eq_band::BandOn] != kBandActive) {
        copy[eq_band::Gain] = 0;
        copy[eq_band::Gain + 1] = 0;
    }
    SendIndexed(code::kEqBand, index, copy);
}

void DeviceLink::Greet() {
    ClearSyncPending();
    const OutRecord request = greeting_.Request();
    SendBytes(request.code, request.payload());
}

// --- Replies -------------------------------------------------------------------------------

void DeviceLink::OnGreetingReply(const GreetingMachine::Reply& reply) {
    if (reply.maxVolumes) {
        maxVolumes_ = *reply.maxVolumes;
        emit maxVolumesChanged();
    }
    if (reply.versionChanged) emit versionChanged(greeting_.versionOk());
    if (reply.tellMismatch) Tell(LinkNotice::VersionNoMatch);
}

void DeviceLink::OnVersionReply(uint8_t version) {
    OnGreetingReply(greeting_.OnVersion(version));
}

void DeviceLink::OnAck(std::span<const uint8_t> payload) {
    if (payload.empty() || payload[0] != code::kAckValue) return;
    ++acksSeen_;
    if (pendingAcks_ > 0) --pendingAcks_;
    write_.OnAck();
    WakeWaits();
}

void DeviceLink::OnReadRecord(uint8_t code, std::span<const uint8_t> payload) {
    if (!read_.OnRecord(code, payload, TransferClock::now())) return;
    if (read_.open()) {  // a block: the silence starts again
        readSilence_.start(timeouts_.readSilence);
        emit blockTransferred(payload[1], static_cast<int>(kBlockCount));
        WakeWaits();
        return;
    }
    const TransferResult result = ReadResult(*read_.outcome());
    // An empty or damaged slot is no image to load, and the defaults in its place would
    // throw away the user's unsaved edits: the live image stays as it was.
    if (result.ok()) live_ = read_.image();
    FinishRead(result, true);
}

void DeviceLink::OnReadSilence() {
    if (!read_.open()) return;
    read_.OnTime(TransferClock::now());
    if (read_.open()) {
        // The timer may fire a little before the limit; wait out the rest.
        const auto rest =
            std::chrono::ceil<std::chrono::milliseconds>(read_.deadline() - TransferClock::now());
        readSilence_.start(std::max(rest, std::chrono::milliseconds(1)));
        return;
    }
    FinishRead(ReadResult(TransferStatus::Timeout));
}

void DeviceLink::EndReadAsTimeout() {
    if (!read_.open()) return;
    read_.Abandon(TransferStatus::Timeout);
    FinishRead(ReadResult(TransferStatus::Timeout));
}

void DeviceLink::FinishRead(TransferResult result, bool pagesReload) {
    // Closed before anything that runs a nested loop (the pages' reload, the message), so
    // that records arriving there find no open read.
    read_.Abandon(result.status);
    readSilence_.stop();
    lastTransfer_ = result;
    std::erase_if(readWaiters_, [&](const ReadWaiter& waiter) {
        if (waiter.read != readGeneration_) return false;
        *waiter.outcome = result;
        return true;
    });
    WakeWaits();
    if (pagesReload) emit imageReplaced();
    emit readFinished(result.ok());
    // "Size too large" was shown when the record was refused.
    if (result.notice && result.status != TransferStatus::TooLarge) {
        Tell(*result.notice);
    }
}

void DeviceLink::Tell(LinkNotice notice, std::string_view detail) {
    const Telling text{notice, std::string(detail)};
    // A message box runs a nested loop in which further reports arrive; each could ask for
    // a box of its own and stack them until the stack runs out. One box of the link at a
    // time: a text asked for meanwhile is shown once after it, however often it was asked.
    if (telling_) {
        if (std::find(toTell_.begin(), toTell_.end(), text) == toTell_.end()) {
            toTell_.emplace_back(text);
        }
        return;
    }
    telling_ = true;
    notices_.notify(text.notice, text.detail);
    while (!toTell_.empty()) {
        const Telling next = std::move(toTell_.front());
        toTell_.erase(toTell_.begin());
        notices_.notify(next.notice, next.detail);
    }
    telling_ = false;
}

TransferResult DeviceLink::Fail(TransferStatus status, std::optional<LinkNotice> notice) {
    return TransferResult{status, notice};
}

TransferResult DeviceLink::ReadResult(TransferStatus status) {
    switch (status) {
        case TransferStatus::Ok:
            return {};
        case TransferStatus::Timeout:
            return Fail(status, LinkNotice::ReadTimeout);
        case TransferStatus::BadEnd:
        case TransferStatus::ChecksumError:
            return Fail(status, LinkNotice::EmptyOrChecksumError);
        default:
            return WriteResult(status);
    }
}

TransferResult DeviceLink::WriteResult(TransferStatus status) {
    switch (status) {
        case TransferStatus::Ok:
            return {};
        case TransferStatus::NotConnected:
            return Fail(status, LinkNotice::NoConnectingDevice);
        case TransferStatus::Busy:
            return Fail(status, LinkNotice::TransferBusy);
        case TransferStatus::BadSlot:
            return Fail(status, LinkNotice::BadSlot);
        case TransferStatus::TooLarge:
            return Fail(status, LinkNotice::SizeTooLarge);
        case TransferStatus::DeviceLost:
            return Fail(status, LinkNotice::DeviceLost);
        case TransferStatus::Timeout:
            return Fail(status, LinkNotice::DeviceNotResponding);
        case TransferStatus::WriteFailed:
        case TransferStatus::BadEnd:
        case TransferStatus::ChecksumError:
            break;
    }
    return Fail(status, LinkNotice::WriteFailed);
}

// --- Slot read -----------------------------------------------------------------------------

void DeviceLink::RequestSlotRead(uint8_t slot, uint8_t mode) {
    StartRead(slot, mode, nullptr);
}

void DeviceLink::StartRead(uint8_t slot, uint8_t mode, std::optional<TransferResult>* outcome) {
    TransferResult refused;
    if (!connected_) {
        refused = Fail(TransferStatus::NotConnected, LinkNotice::NoConnectingDevice);
    } else if (!transferGateOpen_) {
        refused = Fail(TransferStatus::NotConnected, {});
    } else if (IsTransferRunning()) {
        refused = Fail(TransferStatus::Busy, LinkNotice::TransferBusy);
    } else if (!IsReadableSlot(slot)) {
        refused = Fail(TransferStatus::BadSlot, LinkNotice::BadSlot);
    }
    if (!refused.ok()) {
        lastTransfer_ = refused;
        if (outcome) *outcome = refused;
        if (refused.notice) Tell(*refused.notice);
        return;
    }
    const uint64_t read = ++readGeneration_;
    const OutRecord request = read_.Open(slot, mode, TransferClock::now(), timeouts_.readSilence);
    lastTransfer_ = {};
    if (outcome) readWaiters_.push_back({read, outcome});
    const SendStatus status = WriteRecordChecked(request.code, request.payload());
    // "Size too large" runs a nested loop, in which a device change may have ended the read.
    if (!read_.open() || readGeneration_ != read) return;
    read_.Sent(status);
    if (read_.open()) {
        readSilence_.start(timeouts_.readSilence);
    } else {
        FinishRead(ReadResult(*read_.outcome()));
    }
}

TransferResult DeviceLink::ReadSlotAndWait(uint8_t slot, uint8_t mode) {
    // Filled when this read ends (or is refused); a read started later from a nested loop,
    // such as the connection's synchronisation, cannot overwrite it.
    std::optional<TransferResult> outcome;
    StartRead(slot, mode, &outcome);
    const WaitEnd end =
        WaitFor([&] { return outcome.has_value(); }, std::nullopt, deviceGeneration_, false);
    if (end == WaitEnd::Abandoned && !outcome) {
        EndReadAsTimeout();  // ends the open read, ours
        if (!outcome) {
            std::erase_if(readWaiters_, [&](const ReadWaiter& w) { return w.outcome == &outcome; });
            outcome = Fail(TransferStatus::Timeout, LinkNotice::ReadTimeout);
        }
    }
    return *outcome;
}

// --- Slot write ----------------------------------------------------------------------------

bool DeviceLink::WriteSlot(uint8_t slot) {
    if (!connected_) {
        lastTransfer_ = Fail(TransferStatus::NotConnected, LinkNotice::NoConnectingDevice);
        Tell(*lastTransfer_.notice);
        return false;
    }
    if (IsTransferRunning()) {
        // Leaves the running transfer's result, timer and cursor alone.
        Tell(LinkNotice::TransferBusy);
        return false;
    }
    emit slotWriteRunning(true);
    return WriteLiveImage(slot);
}

bool DeviceLink::WriteLiveImage(uint8_t slot) {
    if (writeRunning_) {
        // A second write from inside the first one's wait: the first one restores the
        // timer and the cursor when it ends.
        Tell(LinkNotice::TransferBusy);
        return false;
    }
    TransferResult result;
    if (read_.open()) {
        result = Fail(TransferStatus::Busy, LinkNotice::TransferBusy);
    } else if (!IsWritableSlot(slot)) {
        result = Fail(TransferStatus::BadSlot, LinkNotice::BadSlot);
    } else {
        StampForTransfer(live_);
        emit transmitTimerEnabled(false);
        writeRunning_ = true;
        if (connected_ && transferGateOpen_ && !SettleAcknowledgements()) {
            result = Fail(TransferStatus::Timeout, LinkNotice::DeviceNotResponding);
        } else if (connected_ && transferGateOpen_) {
            // The window stays usable during the waits; an edit made meanwhile must not
            // reach the later blocks, which would then no longer match the checksum.
            const ParameterImage stamped = live_;
            result = WriteBlocks(stamped, slot);
        } else {
            result = Fail(TransferStatus::NotConnected, LinkNotice::NoConnectingDevice);
        }
        writeRunning_ = false;
    }
    lastTransfer_ = result;
    emit slotWriteRunning(false);
    emit transmitTimerEnabled(true);
    // "Size too large" was shown when the block was refused.
    if (!result.ok() && result.status != TransferStatus::TooLarge) {
        Tell(*result.notice);
    }
    return result.ok();
}

TransferResult DeviceLink::WriteBlocks(const ParameterImage& image, uint8_t slot) {
    write_.Start(image, slot, timeouts_.ack);
    while (const std::optional<OutRecord> record = write_.Next(maxVolumes_)) {
        if (!connected_) {
            write_.OnDeviceLost();
            break;
        }
        const uint64_t generation = deviceGeneration_;
        write_.Sent(WriteRecordChecked(record->code, record->payload()), TransferClock::now());
        if (write_.waiting()) WaitForAck(generation);
        // A block acknowledged; the store command ends the write.
        if (write_.running() && record->code == code::kWriteBlock) {
            emit blockTransferred(record->bytes[1], static_cast<int>(kBlockCount));
        }
    }
    return WriteResult(*write_.outcome());
}

void DeviceLink::WaitForAck(uint64_t generation) {
    switch (WaitFor([this] { return !write_.waiting(); }, timeouts_.ack, generation, true)) {
        case WaitEnd::Done:
            break;
        case WaitEnd::DeviceLost:
            write_.OnDeviceLost();
            break;
        case WaitEnd::Timeout:
            lateAckPossible_ = true;           // its acknowledgement may still come
            write_.OnTime(write_.deadline());  // the wait's own timer saw the limit pass
            break;
        case WaitEnd::Abandoned:
            write_.OnTime(write_.deadline());
            break;
    }
}

// The acknowledgement carries no number: one still owed for an earlier record (a live edit
// just sent, or a block whose wait timed out) would be counted for the first block of this
// write, and every later wait would end one acknowledgement early, with the store sent after
// a block the device never took. So the owed ones are waited for first; after a time-out,
// when one may still be on its way, the line must also stay quiet for a whole acknowledgement
// limit. False when it never does (the device keeps acknowledging records nobody sent);
// true, with nothing left to wait for, when the device went away meanwhile.
bool DeviceLink::SettleAcknowledgements() {
    constexpr int kQuietTries = 5;
    const uint64_t generation = deviceGeneration_;
    if (pendingAcks_ > 0 && !lateAckPossible_) {
        switch (WaitFor([this] { return pendingAcks_ == 0; }, timeouts_.ack, generation, true)) {
            case WaitEnd::Done:
            case WaitEnd::DeviceLost:
                pendingAcks_ = 0;
                return true;
            case WaitEnd::Abandoned:
                return false;
            case WaitEnd::Timeout:
                break;  // one was lost, or is late: wait for a quiet line below
        }
    } else if (!lateAckPossible_) {
        return true;
    }
    for (int attempt = 0; attempt < kQuietTries; ++attempt) {
        const uint64_t seen = acksSeen_;
        switch (WaitFor([&] { return acksSeen_ != seen; }, timeouts_.ack, generation, true)) {
            case WaitEnd::Timeout:  // quiet for a whole limit
            case WaitEnd::DeviceLost:
                lateAckPossible_ = false;
                pendingAcks_ = 0;
                return true;
            case WaitEnd::Abandoned:
                return false;
            case WaitEnd::Done:
                break;  // a late one came: the line must be quiet from now on
        }
    }
    return false;
}

// --- Waits ---------------------------------------------------------------------------------

DeviceLink::WaitEnd DeviceLink::WaitFor(const std::function<bool()>& done,
                                        std::optional<std::chrono::milliseconds> limit,
                                        uint64_t generation, bool endOnDeviceChange) {
    QEventLoop loop;
    QTimer timer;
    bool timedOut = false;
    if (limit) {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(*limit);
    }
    waits_.push_back(&loop);
    WaitEnd end = WaitEnd::Done;
    for (;;) {
        if (endOnDeviceChange && deviceGeneration_ != generation) {
            end = WaitEnd::DeviceLost;
            break;
        }
        if (done()) break;
        if (timedOut) {
            end = WaitEnd::Timeout;
            break;
        }
        // Once the application has been told to quit, every event loop returns at once
        // (with -1) and no timer fires again: waiting on would spin for ever.
        if (loop.exec() < 0) {
            end = WaitEnd::Abandoned;
            break;
        }
    }
    waits_.erase(std::find(waits_.begin(), waits_.end(), &loop));
    return end;
}

void DeviceLink::WakeWaits() {
    for (QEventLoop* loop : waits_) loop->quit();
}

}  // namespace kdsp
