/*
 * Runs a complete editor inside the test process against a simulated device bus, with the
 * scheduler ticked by hand. The constructor gives the context its pictures, fonts, config and bus
 * before it creates the windows, and Connect must follow before codes are counted, because it
 * records how many the greeting used up. Tick and Drain then push edits out, and SentCodes reads
 * back what arrived after that mark. Waits pump Qt events on the calling thread, so handlers can
 * run in the middle of one.
 */
#include "editor_rig.h"

#include <QElapsedTimer>
#include <QImage>

#include "app/app_config.h"
#include "app/transmit_scheduler.h"
#include "device/command_codes.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "ui/controls/shared_fonts.h"
#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp::test {

QApplication& App() {
    // QApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "kdsp_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more, so a condition met by the last batch of events counts even when the time is
    // up.
    return done();
}

void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

std::shared_ptr<SkinPictures> StandInPictures() {
    auto pictures = std::make_shared<SkinPictures>();
    for (const PictureInfo& info : kSkinPictures) {
        QImage image(info.width, info.height, QImage::Format_ARGB32_Premultiplied);
        // The hue comes from the picture number, for example 10 gives 370 % 360 = 10.
        image.fill(QColor::fromHsv((info.number * 37) % 360, 160, 200));
        pictures->insert(info.number, image);
    }
    return pictures;
}

EditorRig::EditorRig(SimFaults faults, bool withProcessor) : context(prompter, dialogs) {
    context.setPictures(StandInPictures());
    const SharedFonts fonts = MakeSharedFonts();
    context.setFonts(fonts.value, fonts.small);
    context.setConfig(std::make_unique<AppConfig>(dir.filePath("kdsp-edit.ini")));
    auto virtualBus = std::make_unique<VirtualBus>(faults);
    // The plain pointer is taken before the move below hands over ownership.
    bus = virtualBus.get();
    if (!withProcessor) bus->Unplug();
    link = &context.attachBus(std::move(virtualBus));
    link->SetTimeouts(LinkTimeouts{std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
    windows = CreateEditorWindows(context);
    link->SetWindowShown(true);
}

EditorRig::~EditorRig() {
    context.scheduler().stop();
}

void EditorRig::Connect() {
    link->OnDeviceChange();
    context.scheduler().SchedulerTick();  // greeting; the sync question is answered No
    PumpUntil([this] { return link->IsVersionOk(); });
    // Late traffic from the greeting gets 20 ms to arrive before the mark is set.
    PumpFor(20);
    receivedBefore_ = bus->ReceivedCodes().size();
}

void EditorRig::Tick() {
    const std::size_t before = bus->ReceivedCodes().size();
    context.scheduler().SchedulerTick();
    // A tick that sends nothing waits the full 200 ms.
    PumpUntil([&] { return bus->ReceivedCodes().size() > before; }, 200);
}

void EditorRig::Drain() {
    for (;;) {
        const std::size_t before = bus->ReceivedCodes().size();
        Tick();
        // The first tick that brings no new code ends the loop, so at least one tick runs.
        if (bus->ReceivedCodes().size() == before) return;
    }
}

std::vector<uint8_t> EditorRig::SentCodes() const {
    const std::vector<uint8_t> all = bus->ReceivedCodes();
    std::vector<uint8_t> out;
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
