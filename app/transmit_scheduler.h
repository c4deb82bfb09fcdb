// The transmit scheduler: every 10 ms it greets a newly connected device, then walks the scan
// order and turns the first raised changed flag (or group of flags) into one device command
// built from the live image at that moment.
//
// Pages plug their controls' changed flags into the scan table when they are built:
//     scheduler.plug(ScanItem::MixFader, 3, &faders[3].changed);
//     scheduler.plug(ScanItem::Compressor, compressor_index::MainComp, &threshold.changed);
//     scheduler.plug(ScanItem::Band, 28, &bands[0].changed);
// An item may carry several flags (a compressor's four faders, a filter's fader and knobs, the
// six output mute buttons); the scheduler reads and clears them, nothing else clears them.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "app/device_port.h"
#include "core/parameter_image.h"

namespace kdsp {

class Prompter;

inline constexpr int kTickIntervalMs = 10;
// After this many ticks with nothing to send the timer slows down to the idle interval
// until something can need it again: user input anywhere in the program, a device change or
// a version reply (wake()), or a raised flag found by a slow tick. An idle editor then wakes
// up ten times a second instead of a hundred, and an edit is never held back for long.
inline constexpr int kIdleTicksBeforeSleep = 50;
inline constexpr int kIdleTickIntervalMs = 100;
inline constexpr std::string_view kSyncCaption = "Sync";
inline constexpr std::string_view kSyncQuestion = "Sync with connecting device?";

// What a flag stands for. Items with an index: MixFader and SourceButton 0..13 (the main
// page's fader order), DelayKnob 0..5 (Main L, Main R, Cen, Surround L, Surround R, Sub),
// OutputMute 0..5 (bit of OutputSwitches), Band 0..47, Compressor 0..4, Filter 0..10.
// The others take index 0.
enum class ScanItem : uint8_t {
    MixFader,
    MasterMusicFader,
    MasterMicFader,
    MasterEffectFader,
    DelayKnob,
    FbExKnob,
    MusicInputKnob,
    MusicMaxVolField,
    MicMaxVolField,
    SourceButton,
    OutputMute,
    Band,
    Compressor,
    Filter,
    SubDecay,
    EchoLevel,
    EchoDelay,
    EchoRepeat,
    EchoPreDelay,
    EchoDelayLR,
    EchoPreDelayLR,
    ReverbLevel,
    ReverbTime,
    ReverbPreDelay,
};

// Control values that are not image fields and go out as commands of their own (the Echo
// page's Delay L-R and PreDelay L-R, -99..99); the page plugs a reader of its control.
enum class ScanValue : uint8_t { EchoDelayLR, EchoPreDelayLR };

// What a command is built from: the live image and the values kept beside it, read when
// the command is built.
struct ScanSource {
    const ParameterImage& image;
    const MaxVolumes& maxVolumes;
    std::function<int()> echoDelayLR;
    std::function<int()> echoPreDelayLR;
};

class TransmitScheduler : public QObject {
    Q_OBJECT
  public:
    TransmitScheduler(DevicePort& device, Prompter& prompter, const ParameterImage& image,
                      const MaxVolumes& maxVolumes, QObject* parent = nullptr);
    ~TransmitScheduler() override;

    // Adds a changed flag to an item. Throws std::out_of_range for an index the item does not
    // have. The flag must outlive the scheduler or be unplugged.
    void plug(ScanItem item, std::size_t index, bool* flag);
    void plug(ScanItem item, bool* flag) { plug(item, 0, flag); }
    void unplug(const bool* flag);
    void plugValue(ScanValue value, std::function<int()> reader);
    // Raises the controls that carry these image bytes, as if the user had changed them
    // (undo, redo, a switch between A and B); the scan sends them in its own order.
    void raiseCarrying(std::span<const std::size_t> offsets);

    // Swaps the device behind the scheduler (the editor attaches the link after start-up).
    void setDevice(DevicePort& device);

    // The 10 ms timer: created stopped; slot writes stop it and start it again. running()
    // stays true while the timer sleeps for want of work.
    void start();
    void stop();
    bool running() const { return enabled_; }
    void setRunning(bool on) { on ? start() : stop(); }
    // Back to the 10 ms interval.
    void wake();
    bool sleeping() const { return timer_.interval() == kIdleTickIntervalMs; }

    // One tick: greeting, gate, scan. The timer calls it; tests call it directly.
    void SchedulerTick();

    // True while the synchronisation question is on screen.
    bool syncQuestionOpen() const { return questionOpen_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void greet();
    void askSync();
    bool scan();
    bool takeFlags(std::size_t control);
    ScanSource source() const;

    DevicePort* device_;
    Prompter& prompter_;
    const ParameterImage& image_;
    const MaxVolumes& maxVolumes_;
    std::function<int()> echoDelayLR_;
    std::function<int()> echoPreDelayLR_;
    // One list of flags per control of the scan table, in table order (see scan_order.h).
    std::vector<std::vector<bool*>> flags_;
    // Raised by raiseCarrying, one per control, read and cleared with the control's flags.
    std::vector<bool> raised_;
    QTimer timer_;
    bool enabled_ = false;
    int idleTicks_ = 0;
    bool questionOpen_ = false;
};

}  // namespace kdsp
