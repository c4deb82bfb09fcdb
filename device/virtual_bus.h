#pragma once
// The virtual processor behind the HID seam. Output reports go to a thread of its own, which
// answers after the configured latency; the answers reach the user-interface thread through
// the Qt event queue, as the real backend's input reports do. Plug/unplug and the faults
// "remove-after" and "rearrive-ms" raise the bus's deviceChange.

#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/hid_bus.h"
#include "device/sim_faults.h"
#include "device/virtual_processor.h"
#include "device/virtual_state.h"

namespace kdsp {

class VirtualHidDevice;

class VirtualBus : public HidBus {
    Q_OBJECT
  public:
    explicit VirtualBus(SimFaults faults = {}, VirtualState state = VirtualState::Fresh(),
                        QObject* parent = nullptr);
    ~VirtualBus() override;

    // Loads the state file (a missing one gives a new processor) and saves the state there
    // after every stored slot and when the bus ends. nullptr and an error text when the file
    // is not a state file.
    static std::unique_ptr<VirtualBus> WithStateFile(const std::string& path, SimFaults faults,
                                                     std::string* error);
    // Saves what changed since the state was loaded or last saved, holding the file's lock
    // from reading it anew to renaming the new file into place: what another program sharing
    // the file saved meanwhile is kept, and taken into this processor too. Nothing is written
    // when nothing changed, so a run that only read never saves over another's work. False,
    // with the reason, when the state could not be saved.
    bool SaveState(std::string* error = nullptr);
    // Handles what was written to the processor, stops it and saves the state a last time
    // (see StateSaveError). The bus answers nothing afterwards; its destructor does this too.
    void Finish();
    // Why the last save failed (a save after a store, or the one at the end); empty after a
    // save that worked.
    std::string StateSaveError() const;

    std::vector<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidDevice> open(const HidDeviceInfo& info) override;
    std::string openError() const override;

    // The processor arrives or goes away (raises deviceChange).
    void Plug();
    void Unplug();
    bool IsPlugged() const { return plugged_; }
    // An unrelated HID device arrives or goes away (raises deviceChange).
    void PlugOtherDevice(bool present);
    // A processor that is listed but cannot be opened (missing permissions).
    void SetOpenable(bool openable) { openable_ = openable; }

    void SetFaults(const SimFaults& faults);
    SimFaults Faults() const;
    VirtualState State() const;
    std::vector<uint8_t> ReceivedCodes() const;

  private:
    friend class VirtualHidDevice;
    struct Job {
        uint64_t presence;
        std::vector<uint8_t> report;
    };
    bool Submit(uint64_t presence, std::span<const uint8_t> report);
    void Run();
    void Answer(uint64_t presence, const std::vector<VirtualProcessor::Reply>& replies,
                int latencyMs, bool removal);
    void Deliver(uint64_t presence, const QByteArray& data);
    void OnRemovalDue(uint64_t presence);
    bool SaveChangedState(std::string& failure);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    VirtualProcessor processor_;         // guarded by mutex_
    std::string statePath_;              // set before the first report, then only read
    mutable std::mutex saveMutex_;       // one save at a time; guards the two below
    VirtualState savedState_;            // the state as the file held it at the last load or save
    bool stateFileExists_ = false;       // a missing file is made at the first save
    std::string saveError_;
    std::atomic<uint64_t> presence_{1};  // grows with every arrival and removal
    bool plugged_ = true;
    bool otherDevice_ = false;
    bool openable_ = true;
    std::vector<QPointer<VirtualHidDevice>> devices_;
    std::thread worker_;
};

}  // namespace kdsp
