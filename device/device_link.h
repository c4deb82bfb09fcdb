#pragma once
// The editor's side of the device link: the connection to the processor, the senders of the
// parameter commands, the reply handlers, and the two whole-image transfers (slot read and
// slot write). Everything runs on the user-interface thread; the waits of a transfer run a
// nested event loop, so replies, device changes and timer ticks keep being handled while
// they wait, and every entry point stays correct when re-entered from one of them.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/parameter_image.h"
#include "device/hid_bus.h"
#include "device/link_notice.h"
#include "protocol/greeting.h"
#include "protocol/slot_read.h"
#include "protocol/slot_write.h"
#include "protocol/transfer.h"

class QEventLoop;

namespace kdsp {

class ProtocolTrace;
struct ParsedRecord;

// Time limits of the waits; tests shorten them.
struct LinkTimeouts {
    // An acknowledgement wait of a slot write ends after this long without the reply 240.
    // After such a time-out a slot write first waits until the line has been this long
    // without an acknowledgement, so that a late one is not counted for its blocks.
    std::chrono::milliseconds ack{1000};
    // A slot read ends after this long without a block or the end record.
    std::chrono::milliseconds readSilence{3000};
};

struct TransferResult {
    TransferStatus status = TransferStatus::Ok;
    std::optional<LinkNotice> notice;  // what the user was told; none on success
    bool ok() const { return status == TransferStatus::Ok; }
};

class DeviceLink : public QObject {
    Q_OBJECT
  public:
    // The live image, the maximum volumes and the notices belong to the caller and must
    // outlive the link.
    DeviceLink(HidBus& bus, ParameterImage& live, MaxVolumes& maxVolumes, LinkNotices& notices,
               QObject* parent = nullptr);
    ~DeviceLink() override;

    void SetTimeouts(const LinkTimeouts& timeouts) { timeouts_ = timeouts; }
    const LinkTimeouts& Timeouts() const { return timeouts_; }
    // Every record written, received or dropped is logged there; nullptr stops logging.
    void SetTrace(ProtocolTrace* trace) { trace_ = trace; }

    // --- Connection ----------------------------------------------------------------------
    // Drops the current device and re-enumerates; connected to the bus's deviceChange.
    void OnDeviceChange();
    bool IsConnected() const { return connected_; }
    // Connected, or why not: no processor at all, or one that cannot be opened.
    LinkState State() const;
    // The HID layer's reason why a processor that is present cannot be opened; empty
    // otherwise.
    const std::string& AccessProblem() const { return accessProblem_; }
    bool HasReadableDevice() const;
    // A matching device was found and not greeted yet; the scheduler clears it on greeting.
    bool IsSyncPending() const { return syncPending_; }
    void ClearSyncPending() { syncPending_ = false; }
    // Greets the current device (command 229): it answers with its version (reply 230) and
    // its maximum volumes (reply 186). Clears the sync-pending flag.
    void Greet();
    bool IsVersionOk() const { return greeting_.versionOk(); }
    int DeviceVersion() const { return greeting_.version(); }  // -1 before the first reply 230
    // The transfer gate: slot reads and writes wait for it. The editor opens it once its main
    // window has been shown; programs without a main window (the command-line tool, the
    // remote service) open it at start.
    void SetTransferGateOpen(bool open) { transferGateOpen_ = open; }
    bool IsTransferGateOpen() const { return transferGateOpen_; }

    // --- Records ---------------------------------------------------------------------------
    // Frames a record and writes it to the current device (nothing without one); shows
    // "Size too large" when the device's output reports cannot carry it. Does not look at
    // the connected flag; the senders do.
    void WriteRecord(uint8_t code, std::span<const uint8_t> payload);
    // Input report as the HID layer delivers it: byte 0 is the length of the text after it.
    void ParseInput(std::span<const uint8_t> report);
    int PendingAcks() const { return pendingAcks_; }

    // Senders of the parameter commands: nothing happens while not connected.
    void SendByte(uint8_t code, uint8_t value);
    void SendBytes(uint8_t code, std::span<const uint8_t> bytes);
    void SendIndexed(uint8_t code, uint8_t index, std::span<const uint8_t> bytes);
    // Command 169; a bypassed band (BandOn != 1) goes out with a gain of 0, the stored record
    // is not changed.
    void SendBand(uint8_t index, std::span<const uint8_t, eq_band::kSize> record);

    // Reply 230: the version-OK flag, and "Version no match!" from version 32 on, once per
    // connection.
    void OnVersionReply(uint8_t version);

    // --- Slot read -------------------------------------------------------------------------
    // Asks the device for a slot's image and returns at once; the blocks arrive later and
    // readFinished tells the outcome. A read that gets no block for Timeouts().readSilence,
    // or loses its device, ends without touching the live image.
    void RequestSlotRead(uint8_t slot, uint8_t mode);
    bool IsReadComplete() const { return !read_.open(); }
    // For batch callers: requests the slot and waits (nested event loop) until the read
    // ends. On success the live image holds the slot's image; every failure (empty or
    // damaged slot, time limit, device lost) leaves it byte for byte as it was.
    TransferResult ReadSlotAndWait(uint8_t slot, uint8_t mode);
    const ParameterImage& ReadBuffer() const { return read_.image(); }
    bool IsReadValid() const { return read_.valid(); }

    // --- Slot write ------------------------------------------------------------------------
    // Stamps the live image and writes it into a slot, block by block, each block waiting for
    // its acknowledgement; only a complete write is committed with command 226. True when
    // the device was told to store the image. Slot 9 is never written.
    bool WriteSlot(uint8_t slot);
    // WriteSlot without the connection check and the busy cursor on; used after a preset
    // file was loaded with the transmit timer already stopped.
    bool WriteLiveImage(uint8_t slot);
    // Outcome of the last read or write, with the notice told for a failure.
    const TransferResult& LastTransfer() const { return lastTransfer_; }
    bool IsTransferRunning() const { return writeRunning_ || read_.open(); }

  signals:
    // A slot read ended with its end record: reload every page, raising no changed flag.
    // Only an accepted read replaces the live image; a failed one leaves it as it was.
    void imageReplaced();
    // The connected flag or the current device changed: repaint the link indicator.
    void connectionChanged(bool connected);
    // A slot write stops the transmit scheduler's timer and starts it again at its end.
    void transmitTimerEnabled(bool enabled);
    // A slot write started (true, from WriteSlot; WriteFileToSlot's caller announces its own
    // start) or ended (false, at the end of every write). The editor shows its wait cursor
    // meanwhile; a state, not a count of nested requests.
    void slotWriteRunning(bool running);
    // Reply 186 changed MusicMaxVol / MicMaxVol.
    void maxVolumesChanged();
    // Reply 230 arrived.
    void versionChanged(bool versionOk);
    // A slot read ended (end record, time limit or device loss); LastTransfer() has the result.
    void readFinished(bool ok);
    // A block of a slot read arrived, or a block of a slot write was acknowledged: `block`
    // is its number (0 ..), `count` the blocks of an image.
    void blockTransferred(int block, int count);

  private:
    SendStatus WriteRecordChecked(uint8_t code, std::span<const uint8_t> payload);
    void OnInputReport(const QByteArray& data);
    void Dispatch(const ParsedRecord& record);
    void OnGreetingReply(const GreetingMachine::Reply& reply);
    void OnAck(std::span<const uint8_t> payload);
    void OnReadRecord(uint8_t code, std::span<const uint8_t> payload);
    void OnReadSilence();
    // Ends the open read as a time-out whatever the clock says.
    void EndReadAsTimeout();
    // Ends the open read; `pagesReload` when the live image was replaced as a whole.
    void FinishRead(TransferResult result, bool pagesReload = false);
    // Opens a read; `outcome`, when given, receives the result of this very read.
    void StartRead(uint8_t slot, uint8_t mode, std::optional<TransferResult>* outcome);
    void DropCurrentDevice();
    // Makes the last matching device that opens current; returns the HID layer's reason for
    // a processor that is present but cannot be opened (nullopt when there is none to tell).
    std::optional<std::string> Enumerate();
    // Tells the user through the notices; never a second notice of the link's while one is
    // being told (it waits for it).
    void Tell(LinkNotice notice, std::string_view detail = {});
    static TransferResult Fail(TransferStatus status, std::optional<LinkNotice> notice);
    // A read's and a write's outcome with the notice told for it.
    static TransferResult ReadResult(TransferStatus status);
    static TransferResult WriteResult(TransferStatus status);
    TransferResult WriteBlocks(const ParameterImage& image, uint8_t slot);
    // Waits for the write's acknowledgements; a device change since `generation` ends it.
    void WaitForAck(uint64_t generation);
    // Runs a nested event loop until done() holds, the device list changes (when asked to
    // end there), or `limit` passes. Every state change that may end a wait wakes it.
    // Abandoned: the application is quitting, so no event loop runs and no timer fires again.
    enum class WaitEnd { Done, DeviceLost, Timeout, Abandoned };
    bool SettleAcknowledgements();
    WaitEnd WaitFor(const std::function<bool()>& done,
                    std::optional<std::chrono::milliseconds> limit, uint64_t generation,
                    bool endOnDeviceChange);
    void WakeWaits();

    HidBus& bus_;
    ParameterImage& live_;
    MaxVolumes& maxVolumes_;
    LinkNotices& notices_;
    ProtocolTrace* trace_ = nullptr;
    LinkTimeouts timeouts_;

    std::unique_ptr<HidDevice> device_;
    std::set<std::string> reportedUnopenable_;  // told once per device presence
    bool unopenable_ = false;                   // a processor is present and none could be opened
    std::string accessProblem_;
    bool connected_ = false;
    bool syncPending_ = false;
    GreetingMachine greeting_;
    bool transferGateOpen_ = false;
    uint64_t deviceGeneration_ = 0;  // grows with every device change
    int pendingAcks_ = 0;
    // Every acknowledgement that arrived, counted or not: tells whether the line is quiet.
    uint64_t acksSeen_ = 0;
    // An acknowledgement wait timed out on this device: its acknowledgement may still come.
    bool lateAckPossible_ = false;

    SlotReadMachine read_;
    uint64_t readGeneration_ = 0;
    QTimer readSilence_;
    struct ReadWaiter {
        uint64_t read;
        std::optional<TransferResult>* outcome;
    };
    std::vector<ReadWaiter> readWaiters_;

    SlotWriteMachine write_;
    bool writeRunning_ = false;
    TransferResult lastTransfer_;
    bool telling_ = false;  // a message box of the link is open
    struct Telling {
        LinkNotice notice;
        std::string detail;
        bool operator==(const Telling&) const = default;
    };
    std::vector<Telling> toTell_;  // asked for while it was open, each one once
    std::vector<QEventLoop*> waits_;
};

}  // namespace kdsp
