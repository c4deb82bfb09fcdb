#include "editor/editor_program.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "app/ab_compare.h"
#include "app/app_config.h"
#include "app/edit_history.h"
#include "app/eq_actions.h"
#include "app/preset_actions.h"
#include "app/preset_state.h"
#include "app/transmit_scheduler.h"
#include "core/preset_file.h"
#include "device/device_link.h"
#include "device/hid_bus.h"
#include "ui/controls/chart_picture.h"
#include "ui/controls/shared_fonts.h"
#include "ui/pages/main_page.h"
#include "ui/pages/module_pages.h"
#include "ui/remote/remote_control.h"
#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"
#include "ui/system/editor_slot_transfers.h"
#include "ui/system/system_panel.h"

namespace kdsp {
namespace {

constexpr std::array<Page, 8> kModulePageOrder{
    Page::MicEq,     Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
    Page::SubOutput, Page::MusicEq,    Page::EchoEffect,   Page::ReverbEffect};

// The title and the main page's caption name the preset in use and mark it once changed.
void FollowPresetState(TForm1& main) {
    EditorContext& context = main.environment().context();
    auto update = [&main, &context] {
        main.setWindowTitle(context.presetState().windowTitle(context.image()));
        main.FormPaint();
    };
    QObject::connect(&context.history(), &EditHistory::changed, &main, update);
    update();
}

}  // namespace

EditorProgram::EditorProgram(Prompter& prompter, FileDialogs& dialogs)
    : context_(prompter, dialogs) {}  // reads the decimal separator

EditorProgram::~EditorProgram() {
    remote_.reset();  // its clients and queued page reloads go before the pages
    context_.scheduler().stop();
    // Pages hold references into the context; they go first, the system panel first of all.
    while (!windows_.empty()) windows_.pop_back();
}

void EditorProgram::ShowRemoteDialog() {
    RemoteDialog dialog(*remote_, windows_.empty() ? nullptr : &mainWindow());
    dialog.exec();
}

void EditorProgram::Create(EditorSetup setup) {
    CreateMainWindow(setup);
    CreateModulePages();
    CreateSystemPanel();
}

void EditorProgram::CreateMainWindow(EditorSetup& setup) {
    // The INI file: Logo, read once.
    context_.setConfig(std::make_unique<AppConfig>(setup.configPath));
    context_.setLogo(context_.config()->logo());
    // The device link, with no device yet and the version not accepted.
    if (setup.bus) {
        DeviceLink& link = context_.attachBus(std::move(setup.bus));
        link.SetTrace(setup.trace);
    }
    context_.setPictures(std::make_shared<const SkinPictures>(SkinPictures::loadBuiltIn()));
    context_.presetMenu();  // built with its captions
    context_.eqActions().setChartPictureWriter(
        [](const QString& file, const ParameterImage& image, Page page) {
            ChartPicture picture;
            picture.image = &image;
            picture.page = eq::EqPageOf(page);
            return WriteChartPicture(file, picture);
        });
    remote_ = std::make_unique<RemoteControl>(context_);
    context_.presetMenu().addSeparator();
    context_.presetMenu().addAction(QString::fromUtf8(kRemoteControlCaption),
                                    &context_.presetMenu(), [this] { ShowRemoteDialog(); });
    ResetToDefaults(context_.image());
    context_.history().resetBaseline();
    context_.maxVolumes() = MaxVolumes{};  // the sync offer is raised when a device is found
    const SharedFonts fonts = MakeSharedFonts();
    context_.setFonts(fonts.value, fonts.small);

    auto main = std::make_unique<TForm1>(context_);  // sized from its background, loaded
    TForm1* page = main.get();
    context_.registerPage({Page::Main, page, [page] { page->ReloadFromImage(); }, {}});
    windows_.push_back(std::move(main));

    FollowPresetState(*page);
    context_.ab().loadKept();

    context_.device().lookForDevice();  // a processor already there
    context_.scheduler().start();
}

void EditorProgram::CreateModulePages() {
    const PageShared& env = static_cast<TForm1&>(mainWindow()).environment();
    for (Page form : kModulePageOrder) {
        std::unique_ptr<ModulePageFrame> page = MakeModulePage(env, form);
        ModulePageFrame* p = page.get();
        context_.registerPage({form, p, [p] { p->ReloadFromImage(); }, [p] { p->ShowModal(); }});
        windows_.push_back(std::move(page));
    }
}

void EditorProgram::CreateSystemPanel() {
    TForm1* main = static_cast<TForm1*>(&mainWindow());
    // A child window of the main window: the window system keeps it above the main window,
    // also while a batch reloads the pages and shows its messages.
    std::unique_ptr<TForm11> panel =
        MakeSystemPanel(context_, [main] { main->ShowMaxVolumes(); }, main);
    TForm11* p = panel.get();
    context_.registerPage({Page::SystemPanel, p, {}, [p] { p->OpenSystemPanel(); }});
    windows_.push_back(std::move(panel));
}

void EditorProgram::ShowMainWindow() {
    QWidget& main = mainWindow();
    // The caption never shows on the borderless window; task bars and window lists use it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        main.move(area.center() - QPoint(main.width() / 2, main.height() / 2));
    }
    main.show();
    // Slot reads and writes wait for the main window to be on screen.
    context_.device().openTransferGate();
}

void EditorProgram::OpenFile(const QString& file) {
    if (!file.endsWith(QStringLiteral(".set"), Qt::CaseInsensitive)) {
        context_.presets().OpenPresetFile(file);
        return;
    }
    auto* panel = static_cast<TForm11*>(windows_.back().get());
    // A group that cannot be read is no group to show.
    if (!panel->LoadGroupFile(file)) {
        context_.prompter().showMessage(std::string(kCantReadPrefix) + file.toStdString());
        return;
    }
    context_.showPage(Page::SystemPanel);
}

std::vector<QWidget*> EditorProgram::windows() const {
    std::vector<QWidget*> out;
    for (const auto& w : windows_) out.push_back(w.get());
    return out;
}

}  // namespace kdsp
