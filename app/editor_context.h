// The editor's shared state, one object for the whole run: the live parameter image and the
// maximum volumes beside it, the settings read once at start-up (decimal separator, `Logo`),
// the skin pictures and the two shared fonts, the device behind its port, the transmit
// scheduler, the seams for message boxes and file dialogs, the preset actions and menu, and
// the list of pages that a whole-image change reloads.
//
// Pages receive it by reference when they are built and keep the reference; they never copy
// the image or load pictures of their own.
#pragma once

#include <QFont>
#include <functional>
#include <memory>
#include <vector>

#include "app/device_port.h"
#include "core/page.h"
#include "core/parameter_image.h"

class QMenu;
class QWidget;

namespace kdsp {

class AbCompare;
class AppConfig;
class CompareView;
class EditHistory;
class EqActions;
class PresetState;
class DeviceLink;
class FileDialogs;
class HidBus;
class PresetActions;
class Prompter;
class SkinPictures;
class TransmitScheduler;

// The windows by their form number: 1 the main window, 2..9 the module pages, 11 the system
// panel.

// How the context reaches a window: its reload from the live image (null for the system
// panel) and its modal display (returns when the window is closed again).
struct PageEntry {
    Page form;
    QWidget* window = nullptr;
    std::function<void()> reload;
    std::function<void()> showModal;
};

class EditorContext {
  public:
    // The seams must outlive the context. The decimal separator is read here, once.
    EditorContext(Prompter& prompter, FileDialogs& dialogs);
    ~EditorContext();
    EditorContext(const EditorContext&) = delete;
    EditorContext& operator=(const EditorContext&) = delete;

    ParameterImage& image() { return image_; }
    const ParameterImage& image() const { return image_; }
    MaxVolumes& maxVolumes() { return maxVolumes_; }
    const MaxVolumes& maxVolumes() const { return maxVolumes_; }

    // The user's decimal separator; '.' when the locale's is not a single ASCII character.
    char decimalSeparator() const { return decimalSeparator_; }

    // `Logo` from the INI file; 1 draws the logo, anything else does not.
    int logo() const { return logo_; }
    bool logoShown() const;
    void setLogo(int logo) { logo_ = logo; }

    // The INI file; null until start-up has decided where it is.
    AppConfig* config() const { return config_.get(); }
    void setConfig(std::unique_ptr<AppConfig> config);

    // Pictures by number, shared by every page; null until start-up loads them.
    const SkinPictures* pictures() const { return pictures_.get(); }
    void setPictures(std::shared_ptr<const SkinPictures> pictures);

    // Value font (value fields) and small font (the version text).
    const QFont& valueFont() const { return valueFont_; }
    const QFont& smallFont() const { return smallFont_; }
    void setFonts(QFont valueFont, QFont smallFont);

    // The device: an offline port until one is attached. The attached port (and whatever it
    // owns, the device link and its bus) lives until the context ends or the next attach.
    DevicePort& device() { return *device_; }
    bool connected() const { return device_->connected(); }
    // The device link over a HID bus (hidapi or the virtual processor), wired to the
    // scheduler's timer, the wait cursor and the page reloads. Runs no device change yet.
    DeviceLink& attachBus(std::unique_ptr<HidBus> bus);
    // Any other port (tests).
    void attachDevice(std::unique_ptr<DevicePort> port);
    // The link behind the port; null while offline or with another port.
    DeviceLink* link() const { return link_; }

    TransmitScheduler& scheduler() { return *scheduler_; }
    Prompter& prompter() { return prompter_; }
    FileDialogs& dialogs() { return dialogs_; }
    PresetActions& presets() { return *presets_; }
    EqActions& eqActions() { return *eqActions_; }
    // The undo history of the live image; its undo and redo reload the pages and send what
    // they changed through the scan.
    EditHistory& history() { return *history_; }
    // The preset the live image came from (title, modified mark, "Save changes").
    PresetState& presetState() { return *presetState_; }
    AbCompare& ab() { return *ab_; }
    // The list of "Compare with device…"; the editor's dialog unless a test sets another.
    CompareView& compareView() { return *compareView_; }
    void setCompareView(CompareView* view) { compareView_ = view; }

    // The preset menu (`PopupMenu1`), built on first use; "System Control" opens Form 11.
    QMenu& presetMenu();

    // Windows register themselves as they are created (main window first).
    void registerPage(PageEntry entry);
    const PageEntry* page(Page form) const;
    // The main page, then Forms 2 to 9: after a preset file or a device read replaced the
    // whole image. Raises no changed flag.
    void reloadAllPages();
    // Shows a registered window modally; nothing when it is not registered.
    void showPage(Page form);

  private:
    void setLinkBusy(bool busy);

    Prompter& prompter_;
    FileDialogs& dialogs_;
    ParameterImage image_;
    MaxVolumes maxVolumes_;
    char decimalSeparator_;
    int logo_ = 0;
    std::unique_ptr<AppConfig> config_;
    std::shared_ptr<const SkinPictures> pictures_;
    QFont valueFont_;
    QFont smallFont_;
    std::unique_ptr<DevicePort> device_;
    DeviceLink* link_ = nullptr;
    std::unique_ptr<TransmitScheduler> scheduler_;
    std::unique_ptr<EditHistory> history_;
    std::unique_ptr<PresetState> presetState_;
    std::unique_ptr<AbCompare> ab_;
    std::unique_ptr<CompareView> ownCompareView_;
    CompareView* compareView_;
    std::unique_ptr<PresetActions> presets_;
    std::unique_ptr<EqActions> eqActions_;
    std::unique_ptr<QMenu> presetMenu_;
    std::vector<PageEntry> pages_;
    int linkBusyDepth_ = 0;  // wait cursors put up for the device link and not yet taken down
};

}  // namespace kdsp
