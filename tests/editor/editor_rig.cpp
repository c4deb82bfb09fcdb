/*
 * Runs a whole editor against a virtual processor, with the test in charge of time. The
 * constructor builds the program and stops its timer; Connect then does the greeting and marks
 * where the received codes stand. After that Tick or Drain sends, and SentCodes reports what
 * arrived past the mark. Waiting is done by pumping the Qt event loop up to a time limit.
 */
#include "editor_rig.h"

#include <QElapsedTimer>
#include <QImage>
#include <stdexcept>

#include "app/app_config.h"
#include "app/transmit_scheduler.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "protocol/command_codes.h"

namespace kdsp::test {

// QApplication keeps references to argc and argv, so they are static; the object is never deleted.
QApplication& App() {
    static int argc = 1;
    static char name[] = "kdsp_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The condition is asked once more after the loop, so one met in the last round still counts.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

EditorRig::EditorRig(SimFaults faults, bool withProcessor, int logo)
    : program(prompter, dialogs), context(program.context()) {
    const QString ini = dir.filePath("kdsp-edit.ini");
    // The setting must be in the file before Create reads it; logo 0 writes nothing.
    if (logo) AppConfig(ini).writeString(kLogoKey, std::to_string(logo));
    auto virtualBus = std::make_unique<VirtualBus>(faults);
    bus = virtualBus.get();
    if (!withProcessor) bus->Unplug();
    program.Create(EditorSetup{std::move(virtualBus), ini, nullptr});
    context.scheduler().stop();
    link = context.link();
    link->SetTimeouts(LinkTimeouts{std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
    link->SetTransferGateOpen(true);
}

TForm1& EditorRig::main() {
    return static_cast<TForm1&>(program.mainWindow());
}

TForm11& EditorRig::panel() {
    return *dynamic_cast<TForm11*>(program.windows().back());
}

ModulePageFrame& EditorRig::module(Page form) {
    for (QWidget* w : program.windows())
        if (auto* page = dynamic_cast<ModulePageFrame*>(w); page && page->form() == form)
            return *page;
    throw std::invalid_argument("no such module page");
}

EditorRig::~EditorRig() {
    context.scheduler().stop();
}

void EditorRig::Connect() {
    // The processor answers the greeting with its version and then its maximum volumes.
    bool volumesReported = false;
    // Connected before the tick so the signal can't be missed, and disconnected afterwards because
    // the lambda refers to a local.
    const QMetaObject::Connection watch = QObject::connect(
        link, &DeviceLink::maxVolumesChanged, [&volumesReported] { volumesReported = true; });
    context.scheduler().SchedulerTick();  // greeting; the sync question is answered No
    PumpUntil([&] { return link->IsVersionOk() && volumesReported; });
    QObject::disconnect(watch);
    receivedBefore_ = bus->ReceivedCodes().size();
}

void EditorRig::Tick() {
    const std::size_t before = bus->ReceivedCodes().size();
    context.scheduler().SchedulerTick();
    // A tick that sends nothing costs the full 200 ms, so each Drain ends with one such wait.
    PumpUntil([&] { return bus->ReceivedCodes().size() > before; }, 200);
}

void EditorRig::Drain() {
    for (;;) {
        const std::size_t before = bus->ReceivedCodes().size();
        Tick();
        if (bus->ReceivedCodes().size() == before) return;
    }
}

std::vector<uint8_t> EditorRig::SentCodes() const {
    const std::vector<uint8_t> all = bus->ReceivedCodes();
    std::vector<uint8_t> out;
    // Both ends of the code range count; greeting codes fall before the mark.
    for (std::size_t i = receivedBefore_; i < all.size(); ++i)
        if (all[i] >= code::kFirstParameter && all[i] <= code::kLastParameter)
            out.push_back(all[i]);
    return out;
}

void Click(PageFrame& page, int x, int y) {
    page.FormMouseDown(Qt::LeftButton, x, y);
    page.FormMouseUp(Qt::LeftButton, x, y);
}

}  // namespace kdsp::test
