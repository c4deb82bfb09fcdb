#include "device/device_link.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <algorithm>
#include <array>
#include <optional>

#include "device/hidapi_open_error.h"
#include "device/link_messages.h"
#include "device/protocol_trace.h"
#include "protocol/command_codes.h"
#include "protocol/image_blocks.h"
#include "protocol/record_codec.h"

namespace kdsp {

namespace msg {
std::string CannotOpenDevice(std::string_view reason) {
    std::string text = "The audio processor (USB 0483:0185) is connected, but it cannot be opened";
    if (!reason.empty()) text.append(": ").append(reason);
    // The hidapi backend's reason already names the node and the fix; don't say it twice.
    if (reason.find("udevadm") != std::string_view::npos) return text;
    if (text.back() != '.') text.push_back('.');
    text.append(" Give your user access to the device: install the udev rule ")
        .append(kUdevRuleFileName)
        .append(
            " that comes with KDSP Editor (into /etc/udev/rules.d), run \"sudo udevadm control "
            "--reload\", then unplug and replug the processor; or check the permissions of its "
            "/dev/hidraw device.");
    return text;
}
}  // namespace msg

namespace {

bool IsProcessor(const HidDeviceInfo& info) {
    return info.vendorId == kProcessorVendorId && info.productId == kProcessorProductId;
}

}  // namespace

DeviceLink::DeviceLink(HidBus& bus, ParameterImage& live, MaxVolumes& maxVolumes,
                       Prompter& prompter, QObject* parent)
    : QObject(parent), bus_(bus), live_(live), maxVolumes_(maxVolumes), prompter_(prompter) {
    bytesReceived_.assign(kImageSize, false);
    readSilence_.setSingleShot(true);
    connect(&readSilence_, &QTimer::timeout, this, &DeviceLink::OnReadSilence);
    connect(&bus_, &HidBus::deviceChange, this, &DeviceLink::OnDeviceChange);
}

DeviceLink::~DeviceLink() = default;

// --- Connection ----------------------------------------------------------------------------

bool DeviceLink::HasReadableDevice() const {
    return device_ && device_->readable();
}

void DeviceLink::OnDeviceChange() {
    ++deviceGeneration_;
    DropCurrentDevice();
    const std::string openError = Enumerate();
    emit connectionChanged(connected_);
    WakeWaits();
    // Messages last: their nested loop may deliver the next device change.
    if (readOpen_) FinishRead(Fail(TransferStatus::DeviceLost, msg::kDeviceLost));
    if (!openError.empty()) Tell(openError);
}

void DeviceLink::DropCurrentDevice() {
    connected_ = false;
    pendingAcks_ = 0;
    if (!device_) return;
    disconnect(device_.get(), nullptr, this, nullptr);
    // The device may be in the middle of emitting the report that led here.
    device_.release()->deleteLater();
}

std::string DeviceLink::Enumerate() {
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
        versionTold_ = false;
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
    return tell ? msg::CannotOpenDevice(bus_.openError()) : std::string();
}

// --- Records -------------------------------------------------------------------------------

DeviceLink::WriteStatus DeviceLink::WriteRecordChecked(uint8_t code,
                                                       std::span<const uint8_t> payload) {
    if (!device_) return WriteStatus::NoDevice;
    OutputRecord record;
    const int reportLength = device_->outputReportLength();
    if (!record.Build(code, payload) || reportLength < static_cast<int>(record.length())) {
        Tell(msg::kSizeTooLarge);
        return WriteStatus::TooLarge;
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
    return written ? WriteStatus::Written : WriteStatus::Failed;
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
            OnMaxVolumes(payload);
            break;
        case code::kReadBlock:
            OnReadBlock(payload);
            break;
        case code::kReadEnd:
            OnReadEnd(payload);
            break;
        case code::kVersionReply:
            if (!payload.empty()) OnVersionReply(payload[0]);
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
    SendByte(code::kGreeting, code::kGreetingValue);
}

// --- Replies -------------------------------------------------------------------------------

void DeviceLink::OnMaxVolumes(std::span<const uint8_t> payload) {
    if (payload.size() < 2) return;
    maxVolumes_.MusicMaxVol = payload[0];
    maxVolumes_.MicMaxVol = payload[1];
    emit maxVolumesChanged();
}

void DeviceLink::OnAck(std::span<const uint8_t> payload) {
    if (payload.empty() || payload[0] != code::kAckValue) return;
    if (pendingAcks_ > 0) --pendingAcks_;
    WakeWaits();
}

void DeviceLink::OnVersionReply(uint8_t version) {
    deviceVersion_ = version;
    versionOk_ = version < code::kFirstUnsupportedVersion;
    emit versionChanged(versionOk_);
    // Told once per connection: a device that repeats its reply must not ask the user again
    // for every copy.
    if (!versionOk_ && !versionTold_) {
        versionTold_ = true;
        Tell(msg::kVersionNoMatch);
    }
}

void DeviceLink::OnReadBlock(std::span<const uint8_t> payload) {
    // Blocks outside an open read (late ones of a read that timed out) change nothing.
    if (!readOpen_ || payload.size() < 2 || payload[0] != code::kBlockMarker) return;
    const std::size_t at = BlockOffset(payload[1]);
    const std::span<const uint8_t> bytes = payload.subspan(2);
    if (at + bytes.size() > kImageSize) return;
    std::copy(bytes.begin(), bytes.end(), readBuffer_.bytes.begin() + static_cast<long>(at));
    std::fill_n(bytesReceived_.begin() + static_cast<long>(at), bytes.size(), true);
    // Judged only on what this read received: every byte, and the checksum over them.
    readValid_ = std::all_of(bytesReceived_.begin(), bytesReceived_.end(),
                             [](bool received) { return received; }) &&
                 ChecksumValid(readBuffer_);
    readSilence_.start(timeouts_.readSilence);
    emit blockTransferred(payload[1], static_cast<int>(kBlockCount));
    WakeWaits();
}

void DeviceLink::OnReadEnd(std::span<const uint8_t> payload) {
    if (!readOpen_) return;
    TransferResult result;
    if (payload.empty() || payload[0] != code::kBlockMarker) {
        result = Fail(TransferStatus::BadEnd, msg::kEmptyOrChecksumError);
    } else if (readValid_) {
        live_ = readBuffer_;
    } else {
        // An empty or damaged slot is no image to load, and the defaults in its place would
        // throw away the user's unsaved edits: the live image stays as it was.
        result = Fail(TransferStatus::ChecksumError, msg::kEmptyOrChecksumError);
    }
    FinishRead(std::move(result), true);
}

void DeviceLink::OnReadSilence() {
    if (readOpen_) FinishRead(Fail(TransferStatus::Timeout, msg::kReadTimeout));
}

void DeviceLink::FinishRead(TransferResult result, bool pagesReload) {
    // Closed before anything that runs a nested loop (the pages' reload, the message), so
    // that records arriving there find no open read.
    readOpen_ = false;
    readSilence_.stop();
    readComplete_ = true;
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
    if (!result.message.empty() && result.status != TransferStatus::TooLarge) {
        Tell(result.message);
    }
}

void DeviceLink::Tell(std::string_view text) {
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
    prompter_.showMessage(text);
    while (!toTell_.empty()) {
        const std::string next = std::move(toTell_.front());
        toTell_.erase(toTell_.begin());
        prompter_.showMessage(next);
    }
    telling_ = false;
}

TransferResult DeviceLink::Fail(TransferStatus status, std::string_view message) {
    return TransferResult{status, std::string(message)};
}

// --- Slot read -----------------------------------------------------------------------------

void DeviceLink::RequestSlotRead(uint8_t slot, uint8_t mode) {
    StartRead(slot, mode, nullptr);
}

void DeviceLink::StartRead(uint8_t slot, uint8_t mode, std::optional<TransferResult>* outcome) {
    TransferResult refused;
    if (!connected_) {
        refused = Fail(TransferStatus::NotConnected, msg::kNoConnectingDevice);
    } else if (!windowShown_) {
        refused = Fail(TransferStatus::NotConnected, {});
    } else if (IsTransferRunning()) {
        refused = Fail(TransferStatus::Busy, msg::kTransferBusy);
    } else if (!IsReadableSlot(slot)) {
        refused = Fail(TransferStatus::BadSlot, msg::kBadSlot);
    }
    if (!refused.ok()) {
        lastTransfer_ = refused;
        if (outcome) *outcome = refused;
        if (!refused.message.empty()) Tell(refused.message);
        return;
    }
    const uint64_t read = ++readGeneration_;
    readOpen_ = true;
    readComplete_ = false;
    readValid_ = false;
    std::fill(bytesReceived_.begin(), bytesReceived_.end(), false);
    lastTransfer_ = {};
    if (outcome) readWaiters_.push_back({read, outcome});
    const std::array<uint8_t, 2> payload{slot, mode};
    const WriteStatus status = WriteRecordChecked(code::kReadSlot, payload);
    // "Size too large" runs a nested loop, in which a device change may have ended the read.
    if (!readOpen_ || readGeneration_ != read) return;
    switch (status) {
        case WriteStatus::Written:
            readSilence_.start(timeouts_.readSilence);
            break;
        case WriteStatus::TooLarge:
            FinishRead(Fail(TransferStatus::TooLarge, msg::kSizeTooLarge));
            break;
        case WriteStatus::NoDevice:
        case WriteStatus::Failed:
            FinishRead(Fail(TransferStatus::WriteFailed, msg::kWriteFailed));
            break;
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
        OnReadSilence();  // ends the open read, ours, as a time-out
        if (!outcome) {
            std::erase_if(readWaiters_, [&](const ReadWaiter& w) { return w.outcome == &outcome; });
            outcome = Fail(TransferStatus::Timeout, msg::kReadTimeout);
        }
    }
    return *outcome;
}

// --- Slot write ----------------------------------------------------------------------------

bool DeviceLink::WriteSlot(uint8_t slot) {
    if (!connected_) {
        lastTransfer_ = Fail(TransferStatus::NotConnected, msg::kNoConnectingDevice);
        Tell(lastTransfer_.message);
        return false;
    }
    if (IsTransferRunning()) {
        // Leaves the running transfer's result, timer and cursor alone.
        Tell(msg::kTransferBusy);
        return false;
    }
    emit busyCursor(true);
    return WriteLiveImage(slot);
}

bool DeviceLink::WriteLiveImage(uint8_t slot) {
    if (writeRunning_) {
        // A second write from inside the first one's wait: the first one restores the
        // timer and the cursor when it ends.
        Tell(msg::kTransferBusy);
        return false;
    }
    TransferResult result;
    if (readOpen_) {
        result = Fail(TransferStatus::Busy, msg::kTransferBusy);
    } else if (!IsWritableSlot(slot)) {
        result = Fail(TransferStatus::BadSlot, msg::kBadSlot);
    } else {
        StampForTransfer(live_);
        emit transmitTimerEnabled(false);
        pendingAcks_ = 0;
        writeRunning_ = true;
        if (connected_ && windowShown_) {
            // The window stays usable during the waits; an edit made meanwhile must not
            // reach the later blocks, which would then no longer match the checksum.
            const ParameterImage stamped = live_;
            result = WriteBlocks(stamped, slot);
        } else {
            result = Fail(TransferStatus::NotConnected, msg::kNoConnectingDevice);
        }
        writeRunning_ = false;
    }
    lastTransfer_ = result;
    emit busyCursor(false);
    emit transmitTimerEnabled(true);
    // "Size too large" was shown when the block was refused.
    if (!result.ok() && result.status != TransferStatus::TooLarge) {
        Tell(result.message);
    }
    return result.ok();
}

TransferResult DeviceLink::WriteBlocks(const ParameterImage& image, uint8_t slot) {
    for (std::size_t block = 0; block < kBlockCount; ++block) {
        TransferResult result = WriteBlockAndWait(image, block);
        if (!result.ok()) return result;  // the device never gets 226 for a partial image
        emit blockTransferred(static_cast<int>(block), static_cast<int>(kBlockCount));
    }
    if (!connected_) return Fail(TransferStatus::DeviceLost, msg::kDeviceLost);
    const std::array<uint8_t, 3> store{slot, maxVolumes_.MusicMaxVol, maxVolumes_.MicMaxVol};
    switch (WriteRecordChecked(code::kStoreSlot, store)) {
        case WriteStatus::Written:
            return {};
        case WriteStatus::TooLarge:
            return Fail(TransferStatus::TooLarge, msg::kSizeTooLarge);
        case WriteStatus::NoDevice:
            return Fail(TransferStatus::DeviceLost, msg::kDeviceLost);
        case WriteStatus::Failed:
            break;
    }
    return Fail(TransferStatus::WriteFailed, msg::kWriteFailed);
}

TransferResult DeviceLink::WriteBlockAndWait(const ParameterImage& image, std::size_t block) {
    std::array<uint8_t, 2 + kBlockSize> payload{code::kBlockMarker, static_cast<uint8_t>(block)};
    const std::size_t length = BlockLength(block);
    std::copy_n(image.bytes.begin() + static_cast<long>(BlockOffset(block)), length,
                payload.begin() + 2);
    const uint64_t generation = deviceGeneration_;
    if (!connected_) return Fail(TransferStatus::DeviceLost, msg::kDeviceLost);
    switch (WriteRecordChecked(code::kWriteBlock, std::span(payload).first(2 + length))) {
        case WriteStatus::Written:
            break;
        case WriteStatus::TooLarge:
            return Fail(TransferStatus::TooLarge, msg::kSizeTooLarge);
        case WriteStatus::NoDevice:
            return Fail(TransferStatus::DeviceLost, msg::kDeviceLost);
        case WriteStatus::Failed:
            return Fail(TransferStatus::WriteFailed, msg::kWriteFailed);
    }
    switch (WaitFor([this] { return pendingAcks_ == 0; }, timeouts_.ack, generation, true)) {
        case WaitEnd::Done:
            return {};
        case WaitEnd::DeviceLost:
            return Fail(TransferStatus::DeviceLost, msg::kDeviceLost);
        case WaitEnd::Timeout:
        case WaitEnd::Abandoned:
            break;
    }
    return Fail(TransferStatus::Timeout, msg::kDeviceNotResponding);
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
