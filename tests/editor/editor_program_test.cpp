// The editor's start-up as a whole: windows and their order, the INI setting, the device
// found at start and greeted on the first tick, module pages shown modally.
#include "editor/editor_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "app/app_config.h"
#include "app/eq_actions.h"
#include "app/transmit_scheduler.h"
#include "core/preset_file.h"
#include "device/virtual_bus.h"
#include "tests/app/test_support.h"
#include "ui/controls/page_frame.h"
#include "ui/system/system_panel.h"

namespace kdsp {
namespace {

// Members are destroyed in reverse order, so the program goes before the prompter, the dialogs and
// the folder it was set up with. Tests change the scripted answers after construction and the
// program still sees them.
class EditorProgramTest : public ::testing::Test {
  protected:
    // The comma expression runs test::App() first, so the application object exists before the
    // program's constructor starts.
    EditorProgramTest() : program((test::App(), prompter), dialogs) {}
    // This body runs before any member is destroyed, so the scheduler is stopped while the program
    // and its bus still exist.
    ~EditorProgramTest() override { program.context().scheduler().stop(); }

    // An empty ini writes no file, yet the program still gets the path, which covers a first start
    // without settings. A failed ASSERT here leaves only this helper, not the calling test.
    void create(const QByteArray& ini) {
        const QString config = QDir(dir.path()).filePath("kdsp-edit.ini");
        if (!ini.isEmpty()) {
            QFile f(config);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        auto owned = std::make_unique<VirtualBus>();
        // The raw pointer is taken before ownership moves into the program; bus is null until
        // create has run.
        bus = owned.get();
        program.Create({std::move(owned), config, nullptr});
    }

    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    EditorProgram program;
    VirtualBus* bus = nullptr;
};

TEST_F(EditorProgramTest, TenWindowsInCreationOrderAllHiddenButTheMainWindow) {
    create({});
    const std::vector<QWidget*> windows = program.windows();
    ASSERT_EQ(windows.size(), 10u);
    // Position matters: windows()[i] must be the window registered for order[i], so index 0 is the
    // main page and index 5 the Subwoofer page in the size checks below.
    const Page order[] = {
        Page::Main,      Page::MicEq,   Page::MainOutput, Page::CenterOutput, Page::SurroundOutput,
        Page::SubOutput, Page::MusicEq, Page::EchoEffect, Page::ReverbEffect, Page::SystemPanel};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(order[i]));
        const PageEntry* entry = program.context().page(order[i]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->window, windows[i]);
        EXPECT_FALSE(windows[i]->isVisible());
        // Pages have no border; the system panel is an ordinary dialog window.
        EXPECT_EQ(windows[i]->windowFlags().testFlag(Qt::FramelessWindowHint),
                  order[i] != Page::SystemPanel);
    }
    EXPECT_EQ(windows[0]->size(), QSize(999, 600));
    EXPECT_EQ(windows[5]->width(), 1055);  // the Subwoofer page's wider background

    program.ShowMainWindow();
    EXPECT_TRUE(windows[0]->isVisible());
    // The count covers the whole list, so showing the main window must not bring up another one.
    EXPECT_EQ(
        std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }),
        1);
}

TEST_F(EditorProgramTest, LogoComesFromTheIniFile) {
    create("[Config]\r\nLogo=1\r\n");
    EXPECT_TRUE(program.context().logoShown());
    EXPECT_EQ(program.context().config()->path(), QDir(dir.path()).filePath("kdsp-edit.ini"));
}

TEST_F(EditorProgramTest, NoIniFileMeansNoLogo) {
    create({});
    EXPECT_FALSE(program.context().logoShown());
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("kdsp-edit.ini")));  // nothing written
}

TEST_F(EditorProgramTest, ProcessorPluggedInBeforeStartIsGreetedOnTheFirstTick) {
    create({});
    EXPECT_TRUE(program.context().connected());
    EXPECT_TRUE(program.context().scheduler().running());
    EXPECT_EQ(program.context().image(), DefaultImage());
    EXPECT_EQ(program.context().maxVolumes(), (MaxVolumes{55, 55}));
    // The answer can still be set after create, because the question comes from a scheduler tick
    // and no events are processed before the loop below.
    prompter.answers = {false};
    QElapsedTimer clock;
    clock.start();
    // The two-second limit turns a question that never comes into a failed assertion instead of a
    // hang.
    while (prompter.questions.empty() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text, "Sync with connecting device?");
    // Restarting the clock gives the wait for the first code its own two seconds, however long the
    // question took.
    clock.restart();
    while (bus->ReceivedCodes().empty() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const auto codes = bus->ReceivedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 229);
}

TEST_F(EditorProgramTest, ModulePageShowsModallyAndReturnsWithTheTimerRunning) {
    create({});
    program.ShowMainWindow();
    QWidget* page = program.context().page(Page::MusicEq)->window;
    bool shownWhileOpen = false;
    // The timer is armed before showPage because that call returns only once the page is closed.
    // The callback fires inside it, notes the state while the page is open, then closes the page.
    QTimer::singleShot(50, page, [&] {
        shownWhileOpen = page->isVisible() && page->isModal();
        if (auto* frame = dynamic_cast<PageFrame*>(page))
            frame->ClosePage();
        else
            page->hide();
    });
    program.context().showPage(Page::MusicEq);
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(program.context().scheduler().running());
}

// A group named on the command line opens in the System panel; a preset loads.
TEST_F(EditorProgramTest, FileFromTheCommandLineOpensAsItsKind) {
    create({});
    program.ShowMainWindow();
    const QString group = QDir(dir.path()).filePath("party.set");
    {
        // The inner scope closes the file, so its content is on disk before OpenFile reads it.
        QFile f(group);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[GroupSet]\r\nfile1=one.aex\r\n");
    }
    // The System panel is created last, so it is the back of the window list.
    auto* panel = dynamic_cast<TForm11*>(program.windows().back());
    ASSERT_NE(panel, nullptr);
    bool shown = false;
    QTimer::singleShot(50, panel, [&] {
        shown = panel->isVisible();
        panel->close();
    });
    program.OpenFile(group);
    EXPECT_TRUE(shown);
    EXPECT_THAT(panel->Entries()[1], ::testing::EndsWith("one.aex"));

    // A group that is not there says so and shows nothing.
    program.OpenFile(QDir(dir.path()).filePath("missing.set"));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_THAT(prompter.messages.back(), ::testing::StartsWith("Can't read "));

    const QString preset = QDir(dir.path()).filePath("live.aex");
    ParameterImage image = DefaultImage();
    // One byte differs from the default image, so the final comparison can't pass unless the
    // preset was really loaded.
    image.bytes[offset::SubDecay] = 4;
    ASSERT_TRUE(WritePresetFile(preset.toStdString(), image).ok);
    program.OpenFile(preset);
    EXPECT_EQ(program.context().image(), image);
}

}  // namespace
}  // namespace kdsp

namespace kdsp {
namespace {

// "Save chart as picture…" in the editor draws the page's chart with the chart's own code.
TEST_F(EditorProgramTest, SaveChartAsPictureWritesThePagesChart) {
    create({});
    WriteI16(program.context().image(), BandOffset(25) + eq_band::Gain, 90);
    // The answer has no extension; the picture is expected under reverb.png, so the ending must be
    // added on the way.
    dialogs.saveAnswer = QDir(dir.path()).filePath("reverb");
    QMenu* pages = nullptr;
    for (QAction* a : program.context().presetMenu().actions())
        if (a->text() == QString::fromUtf8(kSaveChartPicture)) pages = a->menu();
    ASSERT_NE(pages, nullptr);
    for (QAction* a : pages->actions())
        if (a->text() == "Reverb") a->trigger();
    // A QImage of a missing or unreadable file is null with size 0 x 0, so the size check also
    // proves the file was written.
    const QImage picture(QDir(dir.path()).filePath("reverb.png"));
    EXPECT_EQ(picture.size(), QSize(1000, 250));
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace kdsp
