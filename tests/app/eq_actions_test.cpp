// The preset menu's EQ entries: the page submenus, an import shown as its fit report and
// applied on Apply as one undo step that is sent, Cancel and refusals changing nothing, the
// export file, and the chart picture through the writer the editor plugs in.
#include "app/eq_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/edit_history.h"
#include "app/editor_context.h"
#include "app/transmit_scheduler.h"
#include "core/parameter_commands.h"
#include "eq/eq_export.h"
#include "eq/eq_pages.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the EQ entries of the context's own preset menu. A test sets the answers the scripted
// dialogs and prompter will give, finds an action by entry caption and page title, triggers it,
// and then inspects the parameter image, the undo history, the commands recorded by the port, the
// messages or the written files. The answers must be in place before trigger(), since the outcome
// is checked once it returns. Googletest builds the fixture anew for each test, so temporary
// folder, context and history start fresh.
QMenu* Submenu(const QMenu& menu, const QString& caption) {
    for (QAction* a : menu.actions())
        if (a->text() == caption) return a->menu();
    return nullptr;
}

// A file that cannot be opened reads as an empty string, so a missing export shows up as a failed
// comparison. Binary mode keeps line ends exactly as written.
std::string Read(const QString& file) {
    std::ifstream in(file.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class EqActionsTest : public ::testing::Test {
  protected:
    // The comma expression runs test::App() before the context is constructed and then passes on
    // the prompter. A call in the constructor body would come too late, as the members are already
    // built by then.
    EqActionsTest() : context((test::App(), prompter), dialogs) {
        auto owned = std::make_unique<test::RecordingPort>();
        // The raw pointer is taken before the move, which leaves `owned` empty. The context holds
        // the port from then on, so `port` must not be used beyond the context's life.
        port = owned.get();
        context.attachDevice(std::move(owned));
        // Undo steps are counted from the state after attaching, which is what the later canUndo()
        // checks rely on.
        context.history().resetBaseline();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void Write(const char* name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is fully on disk
        // before an import opens the file.
        std::ofstream(Path(name).toStdString(), std::ios::binary) << text;
    }
    QAction* Item(const char* caption, const char* page) {
        QMenu* pages = Submenu(context.presetMenu(), QString::fromUtf8(caption));
        // Submenu() gives null both for an unknown caption and for an entry that has no submenu.
        if (!pages) return nullptr;
        for (QAction* a : pages->actions())
            if (a->text() == QString::fromLatin1(page)) return a;
        return nullptr;
    }
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    // Members are built in declaration order, so this has to stay below the prompter and dialogs
    // that its constructor takes.
    EditorContext context;
    test::RecordingPort* port = nullptr;
};

TEST_F(EqActionsTest, EachEntryListsTheEqualizerPages) {
    for (const char* caption : {kImportEq, kExportEq, kSaveChartPicture}) {
        QMenu* pages = Submenu(context.presetMenu(), QString::fromUtf8(caption));
        ASSERT_NE(pages, nullptr) << caption;
        QStringList titles;
        for (const QAction* a : pages->actions()) titles << a->text();
        // List equality compares position by position, so the order of the pages is checked along
        // with their titles.
        EXPECT_EQ(titles, QStringList({"Mic EQ", "Main Output", "Center Output", "Surround Output",
                                       "Subwoofer Output", "Music EQ", "Echo", "Reverb"}));
    }
}

TEST_F(EqActionsTest, ApplyImportsAsOneStepThatIsSentAndUndone) {
    Write("room.txt",
          "Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10\n"
          "Filter 2: ON PK Fc 1000 Hz Gain 3 dB Q 1.41\n");
    dialogs.openAnswer = Path("room.txt");
    prompter.answers = {true};
    const ParameterImage before = context.image();
    Item(kImportEq, "Main Output")->trigger();

    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].caption, kImportCaption);
    EXPECT_THAT(prompter.questions[0].text, HasSubstr("Fit of room.txt on Main Output"));
    EXPECT_THAT(prompter.questions[0].text, HasSubstr("-> band 2: PK 1000 Hz +3.0 dB"));
    EXPECT_THAT(dialogs.filters, ElementsAre(kEqOpenFilter));
    // Gains are stored in tenths of a dB: -4.2 dB becomes -42 and 3 dB becomes 30. The page's
    // bands start at index 28, so band 2 of the report is index 29.
    EXPECT_EQ(Band(context.image(), 28).Gain, -42);
    EXPECT_EQ(Band(context.image(), 29).Gain, 30);
    // The two changed bands go out, as edits of their controls would.
    for (int tick = 0; tick < 10; ++tick) context.scheduler().SchedulerTick();
    std::vector<uint8_t> bands;
    for (const DeviceCommand& c : port->sent)
        if (c.code == code::kEqBand) bands.push_back(c.payload[0]);
    // The first payload byte is the band index. The exact match means each changed band went out
    // once, in ascending order, and no other band was sent.
    EXPECT_THAT(bands, ElementsAre(28, 29));
    EXPECT_THAT(context.history().undoText().toStdString(), HasSubstr("Import EQ to Main Output"));
    // One undo restores the whole image and leaves nothing more to undo, so both band changes
    // belong to a single step.
    ASSERT_TRUE(context.history().undo());
    EXPECT_EQ(context.image(), before);
    EXPECT_FALSE(context.history().canUndo());
}

TEST_F(EqActionsTest, CancelRefusalsAndUnreadableFilesChangeNothing) {
    Write("room.txt", "Filter 1: ON PK Fc 63 Hz Gain -4.2 dB Q 2.10\n");
    std::string many;
    for (int i = 1; i <= 4; ++i)
        many += "Filter " + std::to_string(i) + ": ON PK Fc 100 Hz Gain 1 dB Q 1\n";
    Write("many.txt", many);
    const ParameterImage before = context.image();

    dialogs.openAnswer = Path("room.txt");
    prompter.answers = {false};
    Item(kImportEq, "Echo")->trigger();
    EXPECT_EQ(prompter.questions.size(), 1u);

    dialogs.openAnswer = Path("many.txt");
    Item(kImportEq, "Echo")->trigger();
    dialogs.openAnswer = Path("none.txt");
    Item(kImportEq, "Echo")->trigger();
    dialogs.openAnswer = std::nullopt;
    Item(kImportEq, "Echo")->trigger();

    EXPECT_EQ(prompter.questions.size(), 1u) << "a refused import shows no report to apply";
    // Three attempts give two messages: too many filters and an unreadable file are reported,
    // while a file dialog closed without a choice (nullopt) ends silently.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_THAT(prompter.messages[0], HasSubstr("many.txt: too many filters for Echo"));
    EXPECT_EQ(prompter.messages[1], "Can't read " + Path("none.txt").toStdString());
    EXPECT_EQ(context.image(), before);
    EXPECT_FALSE(context.history().canUndo());
}

TEST_F(EqActionsTest, ExportWritesThePagesFilterText) {
    // Stored in tenths, -35 is the -3.5 dB expected in the text. Index 38 is the page's first
    // band, as the export calls it Filter 1.
    WriteI16(context.image(), BandOffset(38) + eq_band::Gain, -35);
    dialogs.saveAnswer = Path("sub");
    Item(kExportEq, "Subwoofer Output")->trigger();
    EXPECT_THAT(dialogs.filters, ElementsAre(kEqSaveFilter));
    // The dialog answered "sub" without an extension, and the file is found as sub.txt.
    EXPECT_EQ(Read(Path("sub.txt")), eq::ExportEq(context.image(), *eq::EqPageOf(Page::SubOutput)));
    EXPECT_THAT(Read(Path("sub.txt")), HasSubstr("Filter 1: ON PK Fc 125 Hz Gain -3.5 dB"));

    // The folder "no" was never created, so the file cannot be opened and the message has to name
    // its path.
    dialogs.saveAnswer = Path("no/sub.txt");
    Item(kExportEq, "Subwoofer Output")->trigger();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_THAT(prompter.messages[0], HasSubstr("no/sub.txt"));
}

TEST_F(EqActionsTest, ChartPictureGoesThroughThePluggedWriter) {
    dialogs.saveAnswer = Path("chart");
    Item(kSaveChartPicture, "Mic EQ")->trigger();
    EXPECT_THAT(prompter.messages, ElementsAre(std::string(kNoChartDrawing)));

    std::vector<std::pair<QString, Page>> calls;
    context.eqActions().setChartPictureWriter(
        [&](const QString& file, const ParameterImage&, Page page) -> std::optional<std::string> {
            // Recording comes before the result is chosen, so the failing call is counted too. The
            // returned text is the error to show, and nullopt means success; the .svg name selects
            // the failure.
            calls.emplace_back(file, page);
            if (file.endsWith(".svg")) return "no room";
            return std::nullopt;
        });
    Item(kSaveChartPicture, "Reverb")->trigger();
    dialogs.saveAnswer = Path("chart.svg");
    Item(kSaveChartPicture, "Reverb")->trigger();
    ASSERT_EQ(calls.size(), 2u);
    // "chart" gained ".png", while "chart.svg" kept its own extension and so reached the failing
    // branch.
    EXPECT_EQ(calls[0].first, Path("chart.png"));
    EXPECT_EQ(calls[0].second, Page::ReverbEffect);
    EXPECT_THAT(dialogs.filters.back(), kPictureSaveFilter);
    // The first message dates from the trigger before a writer was set. The successful PNG added
    // none, so "no room" comes directly after it.
    EXPECT_THAT(prompter.messages, ElementsAre(std::string(kNoChartDrawing), "no room"));
}

}  // namespace
}  // namespace kdsp
