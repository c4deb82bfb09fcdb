/*
 * Plays a HID bus with one simulated processor and an optional second device. A report written to
 * a handle goes through Submit into jobs_, the worker thread in Run feeds it to processor_, and
 * Answer queues the replies back to the bus object's thread, where Deliver emits them on matching
 * handles. mutex_ guards the processor and the queue, saveMutex_ the saving of the state; where
 * one is taken while the other is held, saveMutex_ comes first. Plugging and unplugging advance
 * presence_, and work stamped with an older number is dropped.
 */
#include "device/virtual_bus.h"

#include <QTimer>
#include <chrono>
#include <filesystem>

#include "core/file_lock.h"
#include "protocol/command_codes.h"

namespace kdsp {

namespace {

constexpr const char* kProcessorPath = "virtual:processor";
constexpr const char* kOtherPath = "virtual:other";
constexpr const char* kProcessorSerial = "VIRTUAL-0001";
constexpr uint16_t kOtherVendorId = 0x046D;
constexpr uint16_t kOtherProductId = 0xC077;
constexpr const char* kOpenDenied = "Permission denied";

}  // namespace

// An open handle on the virtual processor; it stops working when the processor goes away.
class VirtualHidDevice : public HidDevice {
  public:
    VirtualHidDevice(VirtualBus& bus, uint64_t presence, int reportLength, bool readable)
        : bus_(&bus), presence_(presence), reportLength_(reportLength), readable_(readable) {}

    int outputReportLength() const override { return reportLength_; }
    bool readable() const override { return readable_; }
    bool writeOutputReport(std::span<const uint8_t> report) override {
        return bus_ && bus_->Submit(presence_, report);
    }
    uint64_t presence() const { return presence_; }

  private:
    // A handle may outlive the bus; the pointer then turns null and writes return false.
    QPointer<VirtualBus> bus_;
    // The number at opening time. A handle opened at 4 stays dead after Unplug (5) and Plug (6);
    // the processor has to be opened again.
    uint64_t presence_;
    int reportLength_;
    bool readable_;
};

VirtualBus::VirtualBus(SimFaults faults, VirtualState state, QObject* parent)
    : HidBus(parent), processor_(faults, std::move(state)) {
    worker_ = std::thread([this] { Run(); });
}

VirtualBus::~VirtualBus() {
    Finish();
}

void VirtualBus::Finish() {
    // A second call finds the thread joined and does nothing. stopping_ is set under the mutex so
    // the worker cannot miss it between testing and sleeping. The save waits for the join, since
    // queued reports may still change the state.
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    SaveState();
}

std::unique_ptr<VirtualBus> VirtualBus::WithStateFile(const std::string& path, SimFaults faults,
                                                      std::string* error) {
    VirtualState state;
    if (!LoadVirtualState(path, state, error)) return nullptr;
    auto bus = std::make_unique<VirtualBus>(faults, state);
    std::error_code ec;
    // The worker already runs, so the fields are set under both locks. savedState_ becomes the
    // base against which later changes are merged.
    std::scoped_lock lock(bus->mutex_, bus->saveMutex_);
    bus->statePath_ = path;
    bus->savedState_ = state;
    bus->stateFileExists_ = std::filesystem::exists(path, ec);
    return bus;
}

bool VirtualBus::SaveState(std::string* error) {
    if (statePath_.empty()) return true;
    std::lock_guard save(saveMutex_);
    std::string failure;
    const bool saved = SaveChangedState(failure);
    saveError_ = failure;
    if (error) *error = failure;
    return saved;
}

bool VirtualBus::SaveChangedState(std::string& failure) {
    const VirtualState mine = State();
    // A missing file is written even when nothing changed, so that it exists afterwards.
    if (stateFileExists_ && mine == savedState_) return true;
    FileLock fileLock;
    switch (FileLock::Acquire(statePath_, fileLock)) {
        case FileLockStatus::Locked:
        case FileLockStatus::Failed:  // no lock to be had here: saved unguarded
            break;
        case FileLockStatus::NotRegular:
            failure = "cannot write " + statePath_ + ": not a regular file";
            return false;
        case FileLockStatus::Busy:
            failure = "cannot write " + statePath_ + ": in use by another program (locked)";
            return false;
    }
    VirtualState theirs;
    // Read again here because another program may have saved since. The merge gets the last common
    // state, ours and theirs; writing ours alone would lose their changes.
    if (!LoadVirtualState(statePath_, theirs, &failure)) return false;
    const VirtualState merged = MergeVirtualState(savedState_, mine, theirs);
    if (!SaveVirtualState(statePath_, merged, &failure)) return false;
    savedState_ = merged;
    stateFileExists_ = true;
    std::lock_guard lock(mutex_);
    // Unless a report changed it meanwhile (it is saved with the next store or at the end).
    if (processor_.state() == mine) processor_.SetState(merged);
    return true;
}

std::string VirtualBus::StateSaveError() const {
    std::lock_guard save(saveMutex_);
    return saveError_;
}

std::vector<HidDeviceInfo> VirtualBus::enumerate() {
    std::vector<HidDeviceInfo> list;
    if (otherDevice_) list.push_back({kOtherPath, kOtherVendorId, kOtherProductId, "Mouse"});
    if (plugged_) {
        list.push_back(
            {kProcessorPath, kProcessorVendorId, kProcessorProductId, "Virtual audio processor",
             kProcessorSerial});
    }
    return list;
}

std::unique_ptr<HidDevice> VirtualBus::open(const HidDeviceInfo& info) {
    if (info.path != kProcessorPath || !plugged_ || !openable_) return nullptr;
    // Report length and readability are fixed at opening; a later SetFaults changes the processor
    // but not handles already open.
    const SimFaults faults = Faults();
    auto device = std::make_unique<VirtualHidDevice>(*this, presence_.load(), faults.reportLength,
                                                     !faults.writeOnly);
    std::erase_if(devices_, [](const QPointer<VirtualHidDevice>& d) { return d.isNull(); });
    devices_.push_back(device.get());
    return device;
}

std::string VirtualBus::openError() const {
    return openable_ ? std::string() : kOpenDenied;
}

void VirtualBus::Plug() {
    plugged_ = true;
    ++presence_;
    emit deviceChange();
}

void VirtualBus::Unplug() {
    plugged_ = false;
    ++presence_;
    emit deviceChange();
}

void VirtualBus::PlugOtherDevice(bool present) {
    otherDevice_ = present;
    emit deviceChange();
}

void VirtualBus::SetFaults(const SimFaults& faults) {
    std::lock_guard lock(mutex_);
    processor_.SetFaults(faults);
}

SimFaults VirtualBus::Faults() const {
    std::lock_guard lock(mutex_);
    return processor_.faults();
}

VirtualState VirtualBus::State() const {
    std::lock_guard lock(mutex_);
    return processor_.state();
}

std::vector<uint8_t> VirtualBus::ReceivedCodes() const {
    std::lock_guard lock(mutex_);
    return processor_.receivedCodes();
}

bool VirtualBus::Submit(uint64_t presence, std::span<const uint8_t> report) {
    if (presence != presence_.load()) return false;  // written to a device that went away
    {
        std::lock_guard lock(mutex_);
        // The span belongs to the caller, so the bytes are copied. True means queued, not yet
        // handled or acknowledged.
        jobs_.push_back({presence, {report.begin(), report.end()}});
    }
    wake_.notify_one();
    return true;
}

// The processor's own thread: one report at a time, answers after the latency. Reports
// written before the bus ends are still handled (a store written just before the program
// exits must reach the state), but nobody is left to receive their answers.
void VirtualBus::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Waking with an empty queue means stopping_ is set, so the thread ends after the backlog
        // is done.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The processor may have gone since Submit checked; such a report neither changes the
        // state nor gets replies.
        if (job.presence != presence_.load()) continue;
        const std::vector<VirtualProcessor::Reply> replies =
            processor_.HandleOutputReport(job.report);
        const bool removal = processor_.TakeRemovalDue();
        const bool stored = processor_.TakeStored();
        const int latency = processor_.faults().latencyMs;
        const bool answer = !stopping_;
        // SaveState takes mutex_ through State() and Answer sleeps, so the lock is dropped first.
        // Saving before answering means a store's replies go out after the save attempt.
        lock.unlock();
        if (stored) SaveState();
        if (answer) Answer(job.presence, replies, latency, removal);
        lock.lock();
    }
}

void VirtualBus::Answer(uint64_t presence, const std::vector<VirtualProcessor::Reply>& replies,
                        int latencyMs, bool removal) {
    // Delays are spent on the worker and hold back later reports too: a latency of 2 ms and an
    // extra delay of 1500 ms queue a reply after about 1502 ms.
    if (latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs));
    for (const VirtualProcessor::Reply& reply : replies) {
        if (reply.extraDelayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.extraDelayMs));
        }
        const QByteArray data(reinterpret_cast<const char*>(reply.report.data()),
                              static_cast<qsizetype>(reply.report.size()));
        QMetaObject::invokeMethod(
            this, [this, presence, data] { Deliver(presence, data); }, Qt::QueuedConnection);
    }
    // Queued behind the replies, so they are delivered before the processor goes away.
    if (removal) {
        QMetaObject::invokeMethod(
            this, [this, presence] { OnRemovalDue(presence); }, Qt::QueuedConnection);
    }
}

void VirtualBus::Deliver(uint64_t presence, const QByteArray& data) {
    if (presence != presence_.load()) return;
    // Copy: a handler may open or drop devices while the report is delivered.
    const std::vector<QPointer<VirtualHidDevice>> devices = devices_;
    for (const QPointer<VirtualHidDevice>& device : devices) {
        // An earlier handler may have destroyed this handle, which the QPointer shows as null.
        // Handles opened without read access get nothing.
        if (device && device->presence() == presence && device->readable()) {
            emit device->inputReport(data);
        }
    }
}

void VirtualBus::OnRemovalDue(uint64_t presence) {
    if (presence != presence_.load()) return;
    Unplug();
    const int rearrive = Faults().rearriveMs;
    // 0 plugs it back in on a later pass of the event loop; a negative value leaves it away.
    if (rearrive >= 0) QTimer::singleShot(rearrive, this, [this] { Plug(); });
}

}  // namespace kdsp
