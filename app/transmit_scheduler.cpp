#include "app/transmit_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/prompter.h"
#include "app/scan_marks.h"
#include "app/scan_order.h"
#include "protocol/command_codes.h"

namespace kdsp {

TransmitScheduler::TransmitScheduler(DevicePort& device, Prompter& prompter,
                                     const ParameterImage& image, const MaxVolumes& maxVolumes,
                                     QObject* parent)
    : QObject(parent),
      device_(&device),
      prompter_(prompter),
      image_(image),
      maxVolumes_(maxVolumes),
      flags_(ScanControlCount()),
      raised_(ScanControlCount(), false) {
    timer_.setInterval(kTickIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TransmitScheduler::SchedulerTick);
    // Every changed flag is raised by a user action; seeing the input first wakes the timer
    // before the control handles it.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TransmitScheduler::~TransmitScheduler() = default;

void TransmitScheduler::plug(ScanItem item, std::size_t index, bool* flag) {
    const auto control = ScanControlOf(item, index);
    if (!control || flag == nullptr)
        throw std::out_of_range("scan item " + std::to_string(static_cast<int>(item)) +
                                " has no control " + std::to_string(index));
    flags_[*control].push_back(flag);
}

void TransmitScheduler::unplug(const bool* flag) {
    for (auto& list : flags_) std::erase(list, flag);
}

void TransmitScheduler::plugValue(ScanValue value, std::function<int()> reader) {
    (value == ScanValue::EchoDelayLR ? echoDelayLR_ : echoPreDelayLR_) = std::move(reader);
}

void TransmitScheduler::raiseCarrying(std::span<const std::size_t> offsets) {
    for (std::size_t control : ScanControlsCarrying(offsets)) raised_[control] = true;
    wake();
}

void TransmitScheduler::setDevice(DevicePort& device) {
    device_ = &device;
}

void TransmitScheduler::start() {
    enabled_ = true;
    idleTicks_ = 0;
    timer_.start(kTickIntervalMs);
}

void TransmitScheduler::stop() {
    enabled_ = false;
    timer_.stop();
}

void TransmitScheduler::wake() {
    idleTicks_ = 0;
    if (timer_.interval() == kTickIntervalMs) return;
    timer_.setInterval(kTickIntervalMs);  // restarts an active timer at the new interval
}

bool TransmitScheduler::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            wake();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TransmitScheduler::SchedulerTick() {
    bool busy = false;
    // While the question is open the flag of a device found meanwhile stays raised; that
    // device is greeted once the question is answered.
    if (!questionOpen_ && device_->connected() && device_->syncPending()) {
        greet();
        busy = true;
    } else if (device_->versionOk()) {  // otherwise every raised flag stays raised
        busy = scan() || busy;
    }
    if (busy)
        wake();
    else if (++idleTicks_ >= kIdleTicksBeforeSleep && enabled_)
        timer_.setInterval(kIdleTickIntervalMs);
}

void TransmitScheduler::greet() {
    device_->greet();
    // A timer does not fire again while its own handler runs, so the question is asked from
    // an event of its own: the ticks go on while the box is open and scan the backlog.
    questionOpen_ = true;
    QTimer::singleShot(0, this, &TransmitScheduler::askSync);
}

void TransmitScheduler::askSync() {
    const bool yes = prompter_.askYesNo(kSyncCaption, kSyncQuestion);
    questionOpen_ = false;
    wake();
    // The version reply usually arrives while the question is open; without it the device
    // is not ours to read (and a device that went away meanwhile is not read either).
    if (yes && device_->connected() && device_->versionOk())
        device_->requestSlotRead(kSlotCurrent, kReadModeSync);
}

bool TransmitScheduler::takeFlags(std::size_t control) {
    bool raised = raised_[control];
    raised_[control] = false;
    for (bool* flag : flags_[control]) {
        raised = raised || *flag;
        *flag = false;
    }
    return raised;
}

ScanSource TransmitScheduler::source() const {
    return ScanSource{image_, maxVolumes_, echoDelayLR_, echoPreDelayLR_};
}

bool TransmitScheduler::scan() {
    const auto rows = ScanOrder();
    bool sent = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ScanRow& row = rows[r];
        const std::size_t start = ScanRowStart(r);
        std::optional<std::size_t> sendIndex;
        if (row.shape == ScanShape::Group) {
            bool raised = false;
            for (std::size_t i = 0; i < row.count; ++i) raised = takeFlags(start + i) || raised;
            if (raised) sendIndex = row.first;
        } else {
            for (std::size_t i = 0; i < row.count && !sendIndex; ++i)
                if (takeFlags(start + i)) sendIndex = row.first + i;
        }
        if (!sendIndex) continue;
        const DeviceCommand command = BuildScanCommand(row, source(), *sendIndex);
        if (command.size == 0) continue;
        device_->send(command);
        sent = true;
        if (row.endsTick) break;
    }
    return sent;
}

}  // namespace kdsp
