// The scheduler against a recording port: scan order, groups, the output-mute exception,
// the gate, the greeting and its question.
#include "app/transmit_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <array>
#include <set>

#include "app/scan_order.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs TransmitScheduler against a recording port. A control raises a bool plugged in for its
// ScanItem and index; a tick goes through the flags in a fixed scan order, sends the command for
// the first raised one with the values as they are then, and clears the flags that command covers.
// The output mutes are the exception, as the scan goes on after them. flag() makes and plugs a
// bool, and tick() runs one pass by hand, while the timer tests call start() and run events. The
// expected lists hold the scan order, so a change of that order has to be made in them as well.
class SchedulerTest : public ::testing::Test {
  protected:
    SchedulerTest() : scheduler(port, prompter, image, maxVolumes) {}

    bool* flag(ScanItem item, std::size_t index = 0) {
        // Each flag has its own allocation, because the scheduler keeps the address and the vector
        // may move its elements as it grows.
        flags.push_back(std::make_unique<bool>(false));
        scheduler.plug(item, index, flags.back().get());
        return flags.back().get();
    }
    std::vector<uint8_t> tick() {
        // Emptied first, so port.sent holds just this tick afterwards. A test that needs several
        // ticks has to collect them.
        port.sent.clear();
        scheduler.SchedulerTick();
        return port.codes();
    }

    QApplication& app = test::App();  // before the scheduler, which watches its input
    ParameterImage image = DefaultImage();
    MaxVolumes maxVolumes;
    test::RecordingPort port;
    test::ScriptedPrompter prompter;
    TransmitScheduler scheduler;
    std::vector<std::unique_ptr<bool>> flags;
};

TEST_F(SchedulerTest, OneCommandPerTickInScanOrder) {
    // Mic EQ band 3, the Center HPF group and Main Rev, raised in the reverse of scan order.
    *flag(ScanItem::Band, 2) = true;
    *flag(ScanItem::Filter, filter_index::CenterHpf) = true;
    *flag(ScanItem::MixFader, 3) = true;

    // Raised last but sent first. The other two flags stay up and go out on the following ticks.
    EXPECT_THAT(tick(), ElementsAre(163));
    EXPECT_EQ(port.sent[0].payload[0], 4);  // pair code of Main Echo/Rev
    EXPECT_THAT(tick(), ElementsAre(171));
    EXPECT_EQ(port.sent[0].payload[0], filter_index::CenterHpf);
    EXPECT_THAT(tick(), ElementsAre(169));
    EXPECT_EQ(port.sent[0].payload[0], 2);
    EXPECT_THAT(tick(), IsEmpty());
}

TEST_F(SchedulerTest, EveryStepInPageOrder) {
    // One control from each of the 19 steps, raised together, drain in step order.
    struct Case {
        ScanItem item;
        std::size_t index;
        uint8_t code;
    };
    // Some codes come up more than once: 163 serves the mix faders and the source buttons, and 169
    // the bands, whose runs lie in separate steps, here with 47, 15 and 0.
    const std::array<Case, 19> steps{{
        {ScanItem::MixFader, 13, 163},
        {ScanItem::MasterMusicFader, 0, 160},
        {ScanItem::MasterMicFader, 0, 161},
        {ScanItem::MasterEffectFader, 0, 162},
        {ScanItem::DelayKnob, 5, 164},
        {ScanItem::FbExKnob, 0, 165},
        {ScanItem::MusicInputKnob, 0, 166},
        {ScanItem::MusicMaxVolField, 0, 167},
        {ScanItem::MicMaxVolField, 0, 168},
        {ScanItem::SourceButton, 0, 163},
        {ScanItem::OutputMute, 5, 173},
        {ScanItem::Filter, filter_index::MainHpf, 171},
        {ScanItem::Compressor, compressor_index::CenterComp, 170},
        {ScanItem::Band, 47, 169},
        {ScanItem::SubDecay, 0, 172},
        {ScanItem::Band, 15, 169},
        {ScanItem::EchoPreDelayLR, 0, 179},
        {ScanItem::ReverbPreDelay, 0, 182},
        {ScanItem::Band, 0, 169},
    }};
    // Raised from the last step to the first, so sending in the order of raising would give the
    // reverse list.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) *flag(it->item, it->index) = true;
    // This value comes from a reader and not from the image. Without one, the raised flag would
    // send nothing and 179 would be missing below.
    scheduler.plugValue(ScanValue::EchoPreDelayLR, [] { return 3; });

    std::vector<uint8_t> sent;
    // More ticks than the 19 steps need. The spare ones must add nothing, or the lists would
    // differ in length.
    for (int t = 0; t < 30; ++t)
        for (uint8_t code : tick()) sent.push_back(code);
    std::vector<uint8_t> expected;
    for (const Case& c : steps) expected.push_back(c.code);
    EXPECT_EQ(sent, expected);
    // The mute group and the Main HPF went out in one tick.
    for (auto& f : flags) EXPECT_FALSE(*f);
}

TEST_F(SchedulerTest, WholeScanOrderItemByItem) {
    // Every control of every step, in the order the device is to get them: the command and
    // what tells the controls of one command apart (pair code, channel code and side, band,
    // compressor or filter index).
    struct Item {
        ScanItem item;
        std::size_t index;
        uint8_t code;
        std::vector<uint8_t> key;  // leading payload bytes; empty for plain values
    };
    using I = ScanItem;
    namespace fi = filter_index;
    namespace ci = compressor_index;
    std::vector<Item> order;
    // Faders 0 and 1 both have code 0, fader 3 has 4 and fader 13 has 2. Two raised faders of one
    // pair still make two commands, and this key can't tell them apart.
    const uint8_t pairs[14] = {0, 0, 4, 4, 1, 1, 5, 5, 3, 3, 7, 7, 2, 2};
    for (uint8_t f = 0; f < 14; ++f) order.push_back({I::MixFader, f, 163, {pairs[f]}});
    order.push_back({I::MasterMusicFader, 0, 160, {}});
    order.push_back({I::MasterMicFader, 0, 161, {}});
    order.push_back({I::MasterEffectFader, 0, 162, {}});
    // Channel code, then side: knob 4 is {4, 1}, the Surround R of the payload test below.
    const std::vector<uint8_t> delays[6] = {{0, 0}, {0, 1}, {2, 0}, {4, 0}, {4, 1}, {3, 0}};
    for (std::size_t k = 0; k < 6; ++k) order.push_back({I::DelayKnob, k, 164, delays[k]});
    order.push_back({I::FbExKnob, 0, 165, {}});
    order.push_back({I::MusicInputKnob, 0, 166, {}});
    order.push_back({I::MusicMaxVolField, 0, 167, {}});
    order.push_back({I::MicMaxVolField, 0, 168, {}});
    for (uint8_t b = 0; b < 14; ++b) order.push_back({I::SourceButton, b, 163, {pairs[b]}});
    for (std::size_t m = 0; m < 6; ++m) order.push_back({I::OutputMute, m, 173, {}});
    auto bands = [&](uint8_t first, uint8_t count) {
        for (uint8_t b = first; b < first + count; ++b) order.push_back({I::Band, b, 169, {b}});
    };
    auto comp = [&](std::size_t c) {
        order.push_back({I::Compressor, c, 170, {static_cast<uint8_t>(c)}});
    };
    auto filter = [&](std::size_t f) {
        order.push_back({I::Filter, f, 171, {static_cast<uint8_t>(f)}});
    };
    // Band numbers do not rise along the scan: 43 to 47 go before 38 to 42, and 0 to 14 come last
    // of all. The calls therefore have to stay in this order.
    bands(28, 5), comp(ci::MainComp), filter(fi::MainHpf);
    bands(33, 5), comp(ci::CenterComp), filter(fi::CenterHpf), filter(fi::CenterLpf);
    bands(43, 5), comp(ci::SurroundComp), filter(fi::SurroundHpf);
    bands(38, 5), comp(ci::SubComp), filter(fi::SubHpf), filter(fi::SubLpf);
    order.push_back({I::SubDecay, 0, 172, {}});
    bands(15, 7);
    bands(22, 3), filter(fi::EchoHpf), filter(fi::EchoLpf);
    for (auto [item, code] : {std::pair{I::EchoLevel, 174},
                              {I::EchoDelay, 175},
                              {I::EchoRepeat, 176},
                              {I::EchoPreDelay, 177},
                              {I::EchoDelayLR, 178},
                              {I::EchoPreDelayLR, 179}})
        order.push_back({item, 0, static_cast<uint8_t>(code), {}});
    bands(25, 3), filter(fi::ReverbHpf), filter(fi::ReverbLpf);
    order.push_back({I::ReverbLevel, 0, 180, {}});
    order.push_back({I::ReverbTime, 0, 181, {}});
    order.push_back({I::ReverbPreDelay, 0, 182, {}});
    comp(ci::MicComp), filter(fi::MicHpf), bands(0, 15);
    // Stops the test when the scan has a control that is not in this list, or the other way round,
    // before the commands are compared.
    ASSERT_EQ(order.size(), ScanControlCount());

    for (const Item& i : order) *flag(i.item, i.index) = true;
    // Both L/R values need a reader, or their flags would send nothing and the lists would not
    // match. -1 also tries a negative value.
    scheduler.plugValue(ScanValue::EchoDelayLR, [] { return 1; });
    scheduler.plugValue(ScanValue::EchoPreDelayLR, [] { return -1; });

    std::vector<std::vector<DeviceCommand>> ticks;
    // Ends at the first tick that sends nothing, because ticks then falls behind t. The size of
    // order is the upper limit if the scheduler never runs dry.
    for (std::size_t t = 0; t < order.size() && ticks.size() == t; ++t) {
        tick();
        if (!port.sent.empty()) ticks.push_back(port.sent);
    }
    // The six mutes are one command, and the tick that sends it sends Main Output band 1 too.
    std::vector<DeviceCommand> sent;
    for (const auto& t : ticks) {
        // Only the tick that begins with 173 may hold two commands.
        EXPECT_EQ(t.size(), t.front().code == 173 ? 2u : 1u) << int(t.front().code);
        sent.insert(sent.end(), t.begin(), t.end());
    }
    // Mute 0 stands for all six, which leaves expected five entries shorter than order.
    std::vector<Item> expected;
    for (const Item& i : order)
        if (i.item != I::OutputMute || i.index == 0) expected.push_back(i);
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t n = 0; n < sent.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sent[n].code, expected[n].code);
        const auto bytes = sent[n].bytes();
        // Fatal, because std::equal below reads as many bytes as the key has.
        ASSERT_GE(bytes.size(), expected[n].key.size());
        EXPECT_TRUE(std::equal(expected[n].key.begin(), expected[n].key.end(), bytes.begin()));
    }
    for (auto& f : flags) EXPECT_FALSE(*f);
}

TEST_F(SchedulerTest, GroupSendsOnceAndClearsEveryFlag) {
    // The Main Output compressor: Threshold, Attack, Release, Ratio.
    std::array<bool*, 4> faders{};
    // Four flags on the same item and index: a further plug adds to the group and does not replace
    // the flag before it.
    for (auto& f : faders) f = flag(ScanItem::Compressor, compressor_index::MainComp);
    *faders[1] = *faders[3] = true;
    WriteU8(image, CompressorOffset(compressor_index::MainComp) + compressor_rec::AttackIndex, 7);

    EXPECT_THAT(tick(), ElementsAre(170));
    const auto& cmd = port.sent[0];
    // The compressor's index, then its whole record, so payload[1 + n] is byte n of the record and
    // the 7 written above turns up behind the index.
    ASSERT_EQ(cmd.size, 1 + compressor_rec::kSize);
    EXPECT_EQ(cmd.payload[0], compressor_index::MainComp);
    EXPECT_EQ(cmd.payload[1 + compressor_rec::AttackIndex], 7);
    for (bool* f : faders) EXPECT_FALSE(*f);
    // The one command carried both edits, so nothing is left for a second tick.
    EXPECT_THAT(tick(), IsEmpty());
}

TEST_F(SchedulerTest, BandRunSendsLowerBandFirstAndLeavesTheOthersRaised) {
    // Band 30 is plugged first, so the order of plugging can't be what sends 29 first.
    bool* band30 = flag(ScanItem::Band, 30);
    bool* band29 = flag(ScanItem::Band, 29);
    *band30 = *band29 = true;
    EXPECT_THAT(tick(), ElementsAre(169));
    EXPECT_EQ(port.sent[0].payload[0], 29);
    EXPECT_EQ(port.sent[0].sender, DeviceCommand::Sender::Band);
    // Each band is a command of its own, unlike a compressor: sending 29 must not clear the flag
    // of 30.
    EXPECT_TRUE(*band30);
    EXPECT_THAT(tick(), ElementsAre(169));
    EXPECT_EQ(port.sent[0].payload[0], 30);
}

TEST_F(SchedulerTest, OutputMutesLetTheScanGoOn) {
    *flag(ScanItem::OutputMute, 0) = true;
    *flag(ScanItem::OutputMute, 2) = true;
    *flag(ScanItem::Band, 15) = true;  // Music EQ band 1
    *flag(ScanItem::Band, 16) = true;
    // Bits 0 and 2 are set, and command 173 has to carry this byte as its whole payload.
    WriteU8(image, offset::OutputSwitches, 0b101);

    // 173 does not end the tick: the scan goes on to the next raised flag, band 15, and stops
    // there. Band 16 has to wait.
    EXPECT_THAT(tick(), ElementsAre(173, 169));
    EXPECT_EQ(port.sent[0].payload[0], 0b101);
    EXPECT_EQ(port.sent[0].size, 1);
    EXPECT_EQ(port.sent[1].payload[0], 15);
    EXPECT_THAT(tick(), ElementsAre(169));  // back to one command a tick
}

TEST_F(SchedulerTest, MixFaderBeforeTheMutesEndsTheTick) {
    *flag(ScanItem::MixFader, 0) = true;
    *flag(ScanItem::OutputMute, 1) = true;
    // The exception works only onward from the mutes. The fader stands before them in the scan, so
    // its command ends the tick and the mute flag stays up for the next one.
    EXPECT_THAT(tick(), ElementsAre(163));
    EXPECT_THAT(tick(), ElementsAre(173));
}

TEST_F(SchedulerTest, CommandsCarryTheImageAsItIsWhenSent) {
    bool* delay = flag(ScanItem::DelayKnob, 4);  // Surround R
    bool* echoDelay = flag(ScanItem::EchoDelay);
    bool* delayLR = flag(ScanItem::EchoDelayLR);
    bool* musicMax = flag(ScanItem::MusicMaxVolField);
    bool* source = flag(ScanItem::SourceButton, 5);  // Cen Mic: pair 1
    // The reader refers to this variable and is called when the command is built. -5 goes out as
    // one byte, 256 - 5 = 251 = 0xFB.
    int lr = -5;
    scheduler.plugValue(ScanValue::EchoDelayLR, [&] { return lr; });

    *delay = *echoDelay = *delayLR = *musicMax = *source = true;
    SetDelay(image, DelayOutput::SurroundR, 1000);
    SetDelay(image, DelayOutput::SurroundR, 25000);  // the later value wins
    WriteU16(image, offset::EchoDelay, 0x0123);
    // Only the Cen Mic button is raised, yet command 163 carries both levels of the pair, so both
    // are set to values that can be told apart.
    WriteU8(image, offset::MixCenterMusic, 0xB2);
    WriteU8(image, offset::MixCenterMic, 0x11);
    // This limit is kept in maxVolumes and not in the image, so the scheduler has to read it from
    // there.
    maxVolumes.MusicMaxVol = 40;

    struct Expect {
        uint8_t code;
        std::vector<uint8_t> payload;
    };
    // In scan order, with the low byte first: 25000 is 0x61A8 and goes out as A8 61 00 00 after
    // {4, 1}, and the echo delay 0x0123 as 23 01.
    const std::vector<Expect> expected{
        {164, {4, 1, 0xA8, 0x61, 0x00, 0x00}},
        {167, {40}},
        {163, {1, 0xB2, 0x11}},
        {175, {0x23, 0x01}},
        {178, {0xFB}},
    };
    for (const Expect& e : expected) {
        ASSERT_THAT(tick(), ElementsAre(e.code));
        const auto bytes = port.sent[0].bytes();
        EXPECT_THAT(std::vector<uint8_t>(bytes.begin(), bytes.end()), ElementsAreArray(e.payload))
            << "command " << int(e.code);
    }
}

TEST_F(SchedulerTest, ControlValueWithoutAReaderSendsNothingMadeUp) {
    *flag(ScanItem::EchoPreDelayLR) = true;  // the page plugged the flag but no reader
    *flag(ScanItem::ReverbLevel) = true;
    // The flag without a reader comes earlier in the scan, 179 before 180. The scan passes over it
    // and reaches the reverb level in the same tick.
    EXPECT_THAT(tick(), ElementsAre(180));
}

TEST_F(SchedulerTest, GateKeepsTheBacklogUntilTheVersionIsAccepted) {
    port.isVersionOk = false;
    bool* a = flag(ScanItem::MasterMusicFader);
    bool* b = flag(ScanItem::MasterMicFader);
    *a = *b = true;
    EXPECT_THAT(tick(), IsEmpty());
    EXPECT_THAT(tick(), IsEmpty());
    // A closed gate must not clear the flags, or edits made before the version reply would be
    // lost.
    EXPECT_TRUE(*a && *b);
    port.isVersionOk = true;
    EXPECT_THAT(tick(), ElementsAre(160));
    EXPECT_THAT(tick(), ElementsAre(161));
}

TEST_F(SchedulerTest, EditsWithoutADeviceAreClearedAndDropped) {
    port.isConnected = false;  // version accepted by an earlier device
    bool* a = flag(ScanItem::ReverbTime);
    *a = true;
    EXPECT_THAT(tick(), IsEmpty());
    // Unlike behind the closed gate, the flag goes down here, so old edits do not pile up for the
    // next device.
    EXPECT_FALSE(*a);
}

// One answer to the sync question and what has to follow. In the rows below a read needs both Yes
// and an accepted version, while the waiting edits depend on the version alone.
struct SyncCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool answer;
    bool versionOkWhenAnswered;
    bool expectRead;
    bool expectBacklogSent;  // on the tick after the answer
};

class SchedulerSyncTest : public SchedulerTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SchedulerSyncTest, GreetingAndQuestion) {
    const SyncCase& c = GetParam();
    port.isSyncPending = true;
    port.isVersionOk = false;
    // An edit from before the greeting. It shows whether the gate holds it back and whether it
    // survives the question.
    bool* edit = flag(ScanItem::FbExKnob);
    *edit = true;
    prompter.answers = {c.answer};
    // The version reply comes in while the box is open.
    prompter.whileAsking = [&] { port.isVersionOk = c.versionOkWhenAnswered; };

    // The greeting goes out although the version is not accepted yet, while the raised FbExKnob
    // flag, command 165, is held back.
    EXPECT_THAT(tick(), ElementsAre(229));
    EXPECT_EQ(port.sent[0].payload[0], 0);
    EXPECT_FALSE(port.isSyncPending);
    // Runs what the tick left for the event loop, so that the question has been asked and answered
    // before the checks below.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0],
              (test::ScriptedPrompter::Question{"Sync", "Sync with connecting device?"}));
    if (c.expectRead)
        EXPECT_THAT(port.reads, ElementsAre(test::RecordingPort::Read{240, 0}));
    else
        EXPECT_THAT(port.reads, IsEmpty());

    const auto next = tick();
    if (c.expectBacklogSent)
        EXPECT_THAT(next, ElementsAre(165));
    else
        EXPECT_THAT(next, IsEmpty());
    EXPECT_EQ(prompter.questions.size(), 1u);  // greeted once
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SchedulerSyncTest,
    ::testing::Values(SyncCase{"YesReadsTheCurrentSettings", true, true, true, true},
                      SyncCase{"YesBeforeTheVersionReadsNothing", true, false, false, false},
                      SyncCase{"NoStartsTheBacklog", false, true, false, true},
                      SyncCase{"NoWithoutVersionKeepsTheGate", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, TicksGoOnScanningWhileTheQuestionIsOpen) {
    port.isSyncPending = true;
    // Listed as the scan has them: 163, 174, then 169 for band 0 near the end.
    std::array<bool*, 3> edits{flag(ScanItem::MixFader, 0), flag(ScanItem::EchoLevel),
                               flag(ScanItem::Band, 0)};
    for (bool* e : edits) *e = true;
    std::vector<uint8_t> sentWhileOpen;
    prompter.whileAsking = [&] {
        // Only the first question holds its box open. A second one that went on would set
        // isSyncPending again and bring a further greeting.
        if (prompter.questions.size() > 1) return;
        // A device change while the box is open finds the device again: it must wait for
        // this box to close rather than open a second one.
        port.isSyncPending = true;
        // Plays the nested event loop of an open message box, in which the scheduler's timer goes
        // on firing. It ends after four commands or 300 ms.
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300 && port.sent.size() < 4)
            loop.processEvents(QEventLoop::WaitForMoreEvents, 20);
        // Copied here, because port.sent may go on growing once the box is closed.
        sentWhileOpen = port.codes();
    };
    // One No for the first question. The second finds the list empty, and the prompter answers No
    // to that as well.
    prompter.answers = {false};

    scheduler.start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000 && prompter.questions.size() < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    scheduler.stop();

    // The greeting and the three edits, with no second 229 although the device was pending again.
    EXPECT_THAT(sentWhileOpen, ElementsAre(229, 163, 174, 169));
    // The device found during the question is greeted after it, once.
    EXPECT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(std::count(port.sent.begin(), port.sent.end(),
                         DeviceCommand{229, DeviceCommand::Sender::Bytes, 1, {}}),
              2);
}

TEST_F(SchedulerTest, IdleTimerSlowsDownAndUserInputSpeedsItUp) {
    // Left down for now, so the timer has nothing to send and can slow down.
    bool* edit = flag(ScanItem::MasterEffectFader);
    scheduler.start();
    QElapsedTimer clock;
    clock.start();
    while (!scheduler.sleeping() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(scheduler.sleeping());
    EXPECT_TRUE(scheduler.running());  // still enabled

    // A press on any widget: the control raises its flag while handling it.
    QWidget widget;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The flag goes up after the event, so it is the press alone that wakes the timer: sleeping()
    // is checked before any further event has run.
    QCoreApplication::sendEvent(&widget, &press);
    *edit = true;
    EXPECT_FALSE(scheduler.sleeping());
    clock.restart();
    while (port.sent.empty() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    EXPECT_THAT(port.codes(), ElementsAre(162));

    // A flag raised without any input (nothing to wake the timer) still goes out, on a
    // slow tick, and brings the timer back to speed.
    clock.restart();
    while (!scheduler.sleeping() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(scheduler.sleeping());
    // Without this the loop below would end at once on the 162 that is already recorded.
    port.sent.clear();
    *edit = true;
    clock.restart();
    while (port.sent.empty() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    EXPECT_THAT(port.codes(), ElementsAre(162));
    // The longest an edit made without any input may wait for a slow tick.
    EXPECT_LE(clock.elapsed(), 500);
    EXPECT_FALSE(scheduler.sleeping());

    // A stopped scheduler (a slot write) stays stopped whatever the input.
    scheduler.stop();
    QCoreApplication::sendEvent(&widget, &press);
    EXPECT_FALSE(scheduler.running());
}

TEST(ScanOrderTable, EveryIndexedControlHasExactlyOnePlace) {
    struct Range {
        ScanItem item;
        std::size_t count;
    };
    const std::array<Range, 6> ranges{{{ScanItem::MixFader, 14},
                                       {ScanItem::SourceButton, 14},
                                       {ScanItem::DelayKnob, kDelayCount},
                                       {ScanItem::Band, kBandCount},
                                       {ScanItem::Filter, kFilterCount},
                                       {ScanItem::Compressor, kCompressorCount}}};
    // One set for all the items, so it also catches two different controls that share a place.
    std::set<std::size_t> places;
    for (const Range& r : ranges) {
        for (std::size_t i = 0; i < r.count; ++i) {
            const auto place = ScanControlOf(r.item, i);
            // Fatal, because place is dereferenced on the next line.
            ASSERT_TRUE(place) << int(r.item) << " " << i;
            EXPECT_TRUE(places.insert(*place).second);
        }
        // The index just past the last one must have no place, which pins the number of controls
        // from above too.
        EXPECT_FALSE(ScanControlOf(r.item, r.count));
    }
    // A control that exists once has index 0 only.
    EXPECT_FALSE(ScanControlOf(ScanItem::EchoLevel, 1));
}

TEST_F(SchedulerTest, PlugRefusesAControlThatDoesNotExist) {
    bool f = false;
    // One past the last band, and likewise below for the six mutes, which are 0 to 5.
    EXPECT_THROW(scheduler.plug(ScanItem::Band, kBandCount, &f), std::out_of_range);
    EXPECT_THROW(scheduler.plug(ScanItem::OutputMute, 6, &f), std::out_of_range);
    // This control does exist, so it is the null flag that is refused, with the same exception.
    EXPECT_THROW(scheduler.plug(ScanItem::SubDecay, 0, nullptr), std::out_of_range);
}

TEST_F(SchedulerTest, UnpluggedFlagIsNoLongerRead) {
    // Already raised, so the next tick would send a command and clear it if it were still plugged.
    bool f = true;
    scheduler.plug(ScanItem::SubDecay, &f);
    scheduler.unplug(&f);
    EXPECT_THAT(tick(), IsEmpty());
    // Not cleared either: after unplug the scheduler leaves the bool alone, so its owner can let
    // it go.
    EXPECT_TRUE(f);
}

}  // namespace
}  // namespace kdsp
