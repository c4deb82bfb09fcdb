#include "app/editor_context.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <algorithm>

#include "app/ab_compare.h"
#include "app/app_config.h"
#include "app/compare_view.h"
#include "app/edit_history.h"
#include "app/edit_menu.h"
#include "app/eq_actions.h"
#include "app/link_port.h"
#include "app/preset_actions.h"
#include "app/preset_menu.h"
#include "app/submenu_placement.h"
#include "app/preset_state.h"
#include "app/transmit_scheduler.h"

namespace kdsp {
namespace {

constexpr char kAsciiDecimalPoint = '.';

char ReadDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    if (point.size() != 1 || point.at(0).unicode() > 0x7F) return kAsciiDecimalPoint;
    return static_cast<char>(point.at(0).unicode());
}

bool HasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

EditorContext::EditorContext(Prompter& prompter, FileDialogs& dialogs)
    : prompter_(prompter),
      dialogs_(dialogs),
      image_(DefaultImage()),
      decimalSeparator_(ReadDecimalSeparator()),
      device_(std::make_unique<OfflinePort>(prompter)),
      scheduler_(std::make_unique<TransmitScheduler>(*device_, prompter, image_, maxVolumes_)),
      history_(std::make_unique<EditHistory>(image_)),
      presetState_(std::make_unique<PresetState>()),
      ab_(std::make_unique<AbCompare>(image_, *history_)),
      ownCompareView_(std::make_unique<QtCompareView>()),
      compareView_(ownCompareView_.get()),
      presets_(std::make_unique<PresetActions>(*this)),
      eqActions_(std::make_unique<EqActions>(*this)) {
    // Undo, redo and the A/B switch change the image the way a control would: the pages
    // show it and the scan sends it.
    history_->setApplied([this](const std::vector<std::size_t>& written, bool send) {
        reloadAllPages();
        if (send) scheduler_->raiseCarrying(written);
    });
}

EditorContext::~EditorContext() {
    scheduler_->stop();
    presetMenu_.reset();
    while (linkBusyDepth_ > 0) setLinkBusy(false);
}

// The link ends every slot write with "not busy", also the writes whose wait cursor was put
// up by their caller (a file written into a slot); only the cursors the link asked for are
// taken down here, so a caller's cursor and the ones beneath it stay.
void EditorContext::setLinkBusy(bool busy) {
    if (!HasWidgets()) return;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++linkBusyDepth_;
    } else if (linkBusyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --linkBusyDepth_;
    }
}

bool EditorContext::logoShown() const {
    return logo_ == kLogoShown;
}

void EditorContext::setConfig(std::unique_ptr<AppConfig> config) {
    config_ = std::move(config);
    // A and B are kept beside the configuration file.
    if (config_) ab_->setFolder(QFileInfo(config_->path()).absolutePath());
}

void EditorContext::setPictures(std::shared_ptr<const SkinPictures> pictures) {
    pictures_ = std::move(pictures);
}

void EditorContext::setFonts(QFont valueFont, QFont smallFont) {
    valueFont_ = std::move(valueFont);
    smallFont_ = std::move(smallFont);
}

DeviceLink& EditorContext::attachBus(std::unique_ptr<HidBus> bus) {
    auto port = std::make_unique<LinkPort>(std::move(bus), image_, maxVolumes_, prompter_);
    DeviceLink& link = port->link();
    QObject::connect(&link, &DeviceLink::imageReplaced, &link, [this] { reloadAllPages(); });
    QObject::connect(&link, &DeviceLink::readFinished, &link,
                     [this](bool ok) { presets_->SlotReadFinished(ok); });
    QObject::connect(&link, &DeviceLink::transmitTimerEnabled, scheduler_.get(),
                     &TransmitScheduler::setRunning);
    QObject::connect(&link, &DeviceLink::slotWriteRunning, &link,
                     [this](bool busy) { setLinkBusy(busy); });
    // A device found (to be greeted) or a version accepted (a backlog to send) needs ticks.
    QObject::connect(&link, &DeviceLink::connectionChanged, scheduler_.get(),
                     &TransmitScheduler::wake);
    QObject::connect(&link, &DeviceLink::versionChanged, scheduler_.get(),
                     &TransmitScheduler::wake);
    attachDevice(std::move(port));
    link_ = &link;
    return link;
}

void EditorContext::attachDevice(std::unique_ptr<DevicePort> port) {
    scheduler_->setDevice(*port);
    device_ = std::move(port);
    link_ = nullptr;
}

QMenu& EditorContext::presetMenu() {
    if (!presetMenu_) {
        presetMenu_ = BuildPresetMenu(*presets_, [this] { showPage(Page::SystemPanel); });
        AddEditItems(*presetMenu_, *history_, *ab_, *presets_);
        AddEqItems(*presetMenu_, *eqActions_);
        KeepSubmenusBesideParents(*presetMenu_);
    }
    return *presetMenu_;
}

void EditorContext::registerPage(PageEntry entry) {
    std::erase_if(pages_, [&](const PageEntry& p) { return p.form == entry.form; });
    pages_.push_back(std::move(entry));
    std::stable_sort(pages_.begin(), pages_.end(),
                     [](const PageEntry& a, const PageEntry& b) { return a.form < b.form; });
}

const PageEntry* EditorContext::page(Page form) const {
    const auto it = std::find_if(pages_.begin(), pages_.end(),
                                 [form](const PageEntry& p) { return p.form == form; });
    return it == pages_.end() ? nullptr : &*it;
}

void EditorContext::reloadAllPages() {
    // A reload may show a message box and re-enter; walk a copy of the list.
    const std::vector<PageEntry> pages = pages_;
    for (const PageEntry& p : pages)
        if (p.reload) p.reload();
}

void EditorContext::showPage(Page form) {
    const PageEntry* entry = page(form);
    if (entry && entry->showModal) {
        const auto show = entry->showModal;
        show();
    }
}

}  // namespace kdsp
