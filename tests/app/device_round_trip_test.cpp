// The scheduler and the preset actions over the real device link and the virtual processor:
// what arrives at the device, and when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/editor_context.h"
#include "app/preset_actions.h"
#include "app/transmit_scheduler.h"
#include "core/preset_file.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "device/virtual_processor.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Depth of the application's override-cursor stack; the stack is taken down and put back.
int OverrideCursorDepth() {
    std::vector<QCursor> cursors;
    while (const QCursor* cursor = QApplication::overrideCursor()) {
        cursors.push_back(*cursor);
        QApplication::restoreOverrideCursor();
    }
    for (auto it = cursors.rbegin(); it != cursors.rend(); ++it)
        QApplication::setOverrideCursor(*it);
    return static_cast<int>(cursors.size());
}

template <typename Pred>
bool WaitUntil(Pred done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

class DeviceRoundTrip : public ::testing::Test {
  protected:
    explicit DeviceRoundTrip(SimFaults faults = {}, VirtualState state = VirtualState::Fresh())
        : context((test::App(), prompter), dialogs) {
        auto owned = std::make_unique<VirtualBus>(faults, state);
        bus = owned.get();
        link = &context.attachBus(std::move(owned));
        link->SetTransferGateOpen(true);
        context.registerPage({Page::Main, nullptr, [this] { ++reloads; }, {}});
    }
    ~DeviceRoundTrip() override { context.scheduler().stop(); }

    // Connects, greets and answers the question; returns once the version is accepted.
    void connect(bool syncAnswer) {
        link->OnDeviceChange();
        ASSERT_TRUE(context.connected());
        prompter.answers = {syncAnswer};
        // The user answers after the device has told its version, as people do.
        prompter.whileAsking = [this] { WaitUntil([this] { return link->IsVersionOk(); }); };
        context.scheduler().SchedulerTick();
        ASSERT_TRUE(WaitUntil([&] { return !prompter.questions.empty() && link->IsVersionOk(); }));
    }
    std::size_t count(uint8_t code) const {
        const auto codes = bus->ReceivedCodes();
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }
    void tickUntilReceived(uint8_t code, std::size_t n = 1) {
        ASSERT_TRUE(WaitUntil([&] {
            context.scheduler().SchedulerTick();
            return count(code) >= n;
        })) << "code "
            << int(code);
    }

    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    EditorContext context;
    VirtualBus* bus = nullptr;
    DeviceLink* link = nullptr;
    int reloads = 0;
};

TEST_F(DeviceRoundTrip, EditsReachTheDeviceAsTheImageHoldsThem) {
    connect(false);
    EXPECT_EQ(count(229), 1u);
    bool band = false, mix = false;
    context.scheduler().plug(ScanItem::Band, 20, &band);
    context.scheduler().plug(ScanItem::MixFader, 6, &mix);  // Cen Echo
    // A bypassed band goes out with gain 0; the live image keeps its gain.
    EqBand b = Band(context.image(), 20);
    b.Gain = -120;
    b.BandOn = 0;
    WriteEqBand(context.image(), BandOffset(20), b);
    WriteU8(context.image(), offset::MixCenterEcho, 0x80 | 33);
    band = mix = true;

    tickUntilReceived(169);
    tickUntilReceived(163);
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadU8(bus->State().current, offset::MixCenterEcho) == (0x80 | 33); }));
    const EqBand sent = Band(bus->State().current, 20);
    EXPECT_EQ(sent.Gain, 0);
    EXPECT_EQ(sent.FreqIndex, b.FreqIndex);
    EXPECT_EQ(Band(context.image(), 20).Gain, -120);
}

class SyncFromDevice : public DeviceRoundTrip {
  protected:
    static VirtualState Edited() {
        VirtualState state = VirtualState::Fresh();
        WriteU8(state.current, offset::EchoLevel, 77);
        StampForTransfer(state.current);
        return state;
    }
    SyncFromDevice() : DeviceRoundTrip({}, Edited()) {}
};

TEST_F(SyncFromDevice, YesReadsTheDevicesSettingsWithoutEchoingThemBack) {
    bool echo = false;
    context.scheduler().plug(ScanItem::EchoLevel, &echo);
    connect(true);
    ASSERT_TRUE(WaitUntil([&] { return ReadU8(context.image(), offset::EchoLevel) == 77; }));
    EXPECT_GE(reloads, 1);
    const std::size_t before = bus->ReceivedCodes().size();
    for (int i = 0; i < 5; ++i) context.scheduler().SchedulerTick();
    EXPECT_EQ(bus->ReceivedCodes().size(), before);  // reloads raise no flag
}

TEST_F(SyncFromDevice, NoLeavesBothSidesAlone) {
    connect(false);
    WaitUntil([] { return false; }, 50);
    EXPECT_EQ(ReadU8(context.image(), offset::EchoLevel),
              ReadU8(DefaultImage(), offset::EchoLevel));
    EXPECT_EQ(count(224), 0u);
}

class SlowDevice : public DeviceRoundTrip {
  protected:
    static SimFaults Slow() {
        SimFaults f;
        f.latencyMs = 1;
        return f;
    }
    SlowDevice() : DeviceRoundTrip(Slow()) {}
};

TEST_F(SlowDevice, FlagsRaisedDuringASlotWriteGoOutAfterIt) {
    connect(false);
    context.scheduler().start();
    bool reverb = false;
    context.scheduler().plug(ScanItem::ReverbTime, &reverb);
    bool runningDuringWrite = true;
    // An edit while the write waits for its acknowledgements.
    QObject scope;  // the edit never outlives the test
    QTimer::singleShot(5, &scope, [&] {
        runningDuringWrite = context.scheduler().running();
        WriteU8(context.image(), offset::ReverbTime, 9);
        reverb = true;
    });
    context.presets().SaveToDevice(3);

    EXPECT_FALSE(runningDuringWrite);
    ASSERT_TRUE(WaitUntil([&] { return count(226) == 1; }));  // the store is not acknowledged
    EXPECT_EQ(count(225), 30u);
    const auto codes = bus->ReceivedCodes();
    // Nothing of the scheduler's between the first block and the store.
    const auto first = std::find(codes.begin(), codes.end(), 225);
    const auto store = std::find(codes.begin(), codes.end(), 226);
    EXPECT_THAT(std::vector<uint8_t>(first, store), Not(Contains(181)));
    EXPECT_TRUE(context.scheduler().running());
    ASSERT_TRUE(WaitUntil([&] { return count(181) == 1; }));
    EXPECT_FALSE(reverb);
}

// The idle timer sleeps at its slow interval; what a device does must not wait for it.
TEST_F(DeviceRoundTrip, SleepingTimerWakesForADeviceAndForItsVersion) {
    TransmitScheduler& scheduler = context.scheduler();
    auto sleepAgain = [&] { return WaitUntil([&] { return scheduler.sleeping(); }); };
    bool decay = false;
    scheduler.plug(ScanItem::SubDecay, &decay);
    scheduler.start();
    ASSERT_TRUE(sleepAgain());

    // A processor plugged in meanwhile: greeted at full speed.
    prompter.answers = {false};
    link->OnDeviceChange();
    EXPECT_FALSE(scheduler.sleeping());
    ASSERT_TRUE(WaitUntil([&] { return count(229) == 1 && !prompter.questions.empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return link->IsVersionOk(); }));

    // A version the editor refuses closes the gate; an edit waits behind it.
    const std::array<uint8_t, 1> refused{0x25}, accepted{0x10};
    link->ParseInput(MakeInputReport(code::kVersionReply, refused));
    decay = true;
    ASSERT_TRUE(sleepAgain());
    EXPECT_TRUE(decay);
    EXPECT_EQ(count(code::kSubDecay), 0u);

    // The version reply that opens the gate wakes the timer for the backlog.
    link->ParseInput(MakeInputReport(code::kVersionReply, accepted));
    EXPECT_FALSE(scheduler.sleeping());
    ASSERT_TRUE(WaitUntil([&] { return count(code::kSubDecay) == 1; }));
    EXPECT_FALSE(decay);
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Version no match!"});
}

class FloodingDevice : public DeviceRoundTrip {
  protected:
    static constexpr int kFlood = 10000;
    FloodingDevice() : DeviceRoundTrip(SimFaults{.version = 0x28, .flood = kFlood}) {}
};

// A device (or anything presenting the processor's ids) answers the greeting with thousands
// of version replies it does not match. The editor shows "Version no match!" once, in one box,
// while the connection's question is open, and keeps running.
TEST_F(FloodingDevice, ThousandsOfVersionRepliesShowOneBox) {
    int versions = 0;
    QObject::connect(link, &DeviceLink::versionChanged, [&] { ++versions; });
    const auto flooded = [&] { return versions == 1 + kFlood; };
    int open = 0, deepest = 0;
    // Each box and the question stay open until the whole flood has arrived.
    prompter.whileShowing = [&] {
        deepest = std::max(deepest, ++open);
        WaitUntil(flooded, 10000);
        --open;
    };
    prompter.whileAsking = [&] { WaitUntil(flooded, 10000); };
    link->OnDeviceChange();
    context.scheduler().SchedulerTick();  // greets and asks
    ASSERT_TRUE(WaitUntil(flooded, 10000));
    WaitUntil([] { return false; }, 20);
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"Version no match!"});
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(context.connected());
    EXPECT_FALSE(link->IsVersionOk());
}

TEST_F(SlowDevice, SlotWriteFromASleepingTimerKeepsItStoppedUntilTheEnd) {
    connect(false);
    TransmitScheduler& scheduler = context.scheduler();
    scheduler.start();
    ASSERT_TRUE(WaitUntil([&] { return scheduler.sleeping(); }));
    bool level = false;
    scheduler.plug(ScanItem::ReverbLevel, &level);
    QWidget widget;
    // Input during the write wakes the timer's interval, but must not start it.
    QTimer::singleShot(5, &widget, [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &press);
        level = true;
    });
    context.presets().SaveToDevice(2);

    ASSERT_TRUE(WaitUntil([&] { return count(226) == 1; }));
    const auto codes = bus->ReceivedCodes();
    const auto first = std::find(codes.begin(), codes.end(), 225);
    const auto store = std::find(codes.begin(), codes.end(), 226);
    EXPECT_THAT(std::vector<uint8_t>(first, store), Not(Contains(code::kReverbLevel)));
    // Back at full speed after the write.
    EXPECT_TRUE(scheduler.running());
    EXPECT_FALSE(scheduler.sleeping());
    ASSERT_TRUE(WaitUntil([&] { return count(code::kReverbLevel) == 1; }));
}

TEST_F(DeviceRoundTrip, PresetFilesIntoSlotsAndCurrentSettings) {
    connect(false);
    QTemporaryDir dir;
    ParameterImage preset = DefaultImage();
    WriteU8(preset, offset::SubDecay, 12);
    const QString good = QDir(dir.path()).filePath("good.aex");
    const QString bad = QDir(dir.path()).filePath("bad.aex");
    ASSERT_TRUE(context.presets().WritePresetFile(good, preset));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(716, 'x'));
    }

    EXPECT_FALSE(context.presets().WriteFileToSlot(bad, 5));
    EXPECT_EQ(count(225), 0u);
    EXPECT_EQ(bus->State().slotImages[5], VirtualState::Fresh().slotImages[5]);

    EXPECT_TRUE(context.presets().WriteFileToSlot(good, 5));
    StampForTransfer(preset);
    EXPECT_TRUE(WaitUntil([&] { return bus->State().slotImages[5] == preset; }));

    WriteU8(preset, offset::SubDecay, 13);
    ASSERT_TRUE(context.presets().WritePresetFile(good, preset));
    prompter.answers = {true};
    ASSERT_TRUE(context.presets().LoadPresetFile(good, true));
    StampForTransfer(preset);
    ASSERT_TRUE(WaitUntil([&] { return bus->State().current == preset; }));
}

TEST_F(DeviceRoundTrip, WaitCursorStaysBalancedThroughABatchOfFiles) {
    connect(false);
    QTemporaryDir dir;
    const QString good = QDir(dir.path()).filePath("good.aex");
    const QString refused = QDir(dir.path()).filePath("refused.aex");
    ASSERT_TRUE(context.presets().WritePresetFile(good, DefaultImage()));
    {
        QFile f(refused);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(716, 'x'));
    }
    ASSERT_EQ(OverrideCursorDepth(), 0);
    // The batch's own wait cursor, up for the whole run.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    struct Step {
        QString file;
        uint8_t slot;
        bool written;
    };
    const Step batch[] = {{good, 1, true}, {refused, 2, false}, {good, 3, true}};
    for (const Step& step : batch) {
        SCOPED_TRACE(step.slot);
        int depthDuringWrite = -1;
        // Fires inside the write's wait for acknowledgements.
        QObject scope;  // never fires after this step
        QTimer::singleShot(0, &scope, [&] { depthDuringWrite = OverrideCursorDepth(); });
        EXPECT_EQ(context.presets().WriteFileToSlot(step.file, step.slot), step.written);
        if (step.written) {
            EXPECT_GE(depthDuringWrite, 2);
        }
        EXPECT_EQ(OverrideCursorDepth(), 1);
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        WaitUntil([&] { return depthDuringWrite >= 0; });
    }
    // A menu write puts up its own cursor and takes down exactly that one.
    EXPECT_TRUE(context.presets().WriteFileToSlot(good, 4));
    context.presets().SaveToDevice(5);
    EXPECT_EQ(OverrideCursorDepth(), 1);

    QApplication::restoreOverrideCursor();
    EXPECT_EQ(OverrideCursorDepth(), 0);
}

}  // namespace
}  // namespace kdsp
