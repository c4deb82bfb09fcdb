// Preset files through the editor's actions: save and load, refused files, the transfer
// question, and writing a file into a slot.
#include "app/preset_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/editor_context.h"
#include "app/transmit_scheduler.h"
#include "core/preset_file.h"
#include "tests/app/test_support.h"

namespace kdsp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the preset actions of a real EditorContext against fakes: the port records transfers, the
// prompter and the dialogs answer from what a test puts in them, and the files live in a temporary
// folder. A test edits the image or makes a preset file, calls an action through
// context.presets(), then compares the image, the recorded port calls, the messages and the reload
// count. Both registered pages raise the same counter, so one full reload counts two. The context
// is declared after the prompter and dialogs it is built with, so it is destroyed before them.
class PresetActionsTest : public ::testing::Test {
  protected:
    // The comma expression makes sure the application object exists before the context is built,
    // then yields prompter as the first argument.
    PresetActionsTest() : context((test::App(), prompter), dialogs) {
        auto owned = std::make_unique<test::RecordingPort>();
        // Taken before the move, which empties owned. The context owns the port from then on, and
        // this pointer only borrows it.
        port = owned.get();
        context.attachDevice(std::move(owned));
        context.registerPage({Page::Main, nullptr, [this] { ++reloads; }, {}});
        context.registerPage({Page::MusicEq, nullptr, [this] { ++reloads; }, {}});
    }

    QString path(const char* name) const {
        return QDir(dir.path()).filePath(QString::fromLatin1(name));
    }

    // A file that can't be opened reads as empty, so a missing file shows up as a wrong size or
    // content in the caller.
    QByteArray readAll(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE needs a function returning void, and it leaves only this helper: the calling
    // test goes on after a failure.
    void writeAll(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A valid preset file holding an image that differs from the defaults.
    QString presetFile(const char* name, uint8_t echoLevel) {
        ParameterImage other = DefaultImage();
        // One byte is changed, so the echo level alone tells a test whether the file reached the
        // image.
        WriteU8(other, offset::EchoLevel, echoLevel);
        const auto bytes = EncodePresetFile(other);
        const QString file = path(name);
        writeAll(file, QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return file;
    }

    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    EditorContext context;
    test::RecordingPort* port = nullptr;
    int reloads = 0;
};

TEST_F(PresetActionsTest, SaveThenLoadRestoresTheImage) {
    WriteU8(context.image(), offset::ReverbLevel, 0x42);
    WriteU8(context.image(), offset::Checksum, 0x99);  // saved as it stands
    const ParameterImage saved = context.image();
    // ScriptedDialogs passes this through WithDefaultExtension, which is how the file comes to be
    // live.aex below.
    dialogs.saveAnswer = path("live");  // typed without an extension

    context.presets().SavePresetFile();
    EXPECT_EQ(dialogs.filters.back(), "Audio Setting(*.aex)|*.aex");
    const QByteArray bytes = readAll(path("live.aex"));
    ASSERT_EQ(bytes.size(), 716);
    // fromHex skips the space, so the string gives 12 + 4 = 16 bytes.
    EXPECT_EQ(bytes.left(16), QByteArray::fromHex("4D36325F56312E3020010000 85332211"));
    EXPECT_THAT(prompter.messages, IsEmpty());

    ResetToDefaults(context.image());
    dialogs.openAnswer = path("live.aex");
    // One No for the transfer question: the image is still replaced, but nothing is sent.
    prompter.answers = {false};
    context.presets().LoadPresetFileAsk();
    EXPECT_EQ(dialogs.filters.back(), "Audio Setting(*.aex)|*.aex|All Files(*.*)|*.*");
    EXPECT_EQ(context.image(), saved);
    EXPECT_EQ(reloads, 2);  // every registered page
    EXPECT_THAT(port->sent, IsEmpty());
}

TEST_F(PresetActionsTest, RefusedFilesLeaveTheImageAndThePagesAlone) {
    QByteArray good = readAll(presetFile("good.aex", 9));
    QByteArray badMagic = good;
    // The save test expects 0x85 at this place, the first of the four bytes that follow the
    // leading twelve.
    badMagic[12] = 0x00;
    QByteArray otherKind = good;
    // The save test expects 1 here. With 2 the file is refused without a message, hence the empty
    // list in its row.
    otherKind[9] = 2;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"magic.aex", badMagic, {"File Version error!"}},
        {"kind.aex", otherKind, {}},
        {"short.aex", good.left(400), {"File size error!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path(c.name), c.bytes);
        // The prompter keeps its messages from case to case. The image needs no reset, since a
        // refused file must not change it.
        prompter.messages.clear();
        // The load is asked for with true, as in the transfer test, so the empty question list
        // shows that the refusal comes before the transfer question.
        EXPECT_FALSE(context.presets().LoadPresetFile(path(c.name), true));
        EXPECT_EQ(context.image(), DefaultImage());
        EXPECT_EQ(prompter.messages, c.messages);
        EXPECT_THAT(prompter.questions, IsEmpty());
    }
    prompter.messages.clear();
    const QString missing = path("missing.aex");
    EXPECT_FALSE(context.presets().LoadPresetFile(missing, true));
    EXPECT_THAT(prompter.messages, ElementsAre("Can't read " + missing.toStdString()));
    // Checked once at the end, this covers the three damaged files and the missing one.
    EXPECT_EQ(reloads, 0);
}

TEST_F(PresetActionsTest, TransferQuestionDecidesWhetherTheDeviceGetsTheFile) {
    const QString file = presetFile("p.aex", 7);
    // Taken from the front, one for each question: No for the first load, Yes for the second.
    prompter.answers = {false, true};

    ASSERT_TRUE(context.presets().LoadPresetFile(file, true));
    EXPECT_EQ(prompter.questions.back(),
              (test::ScriptedPrompter::Question{"Sync", "Transfer data to device?"}));
    EXPECT_THAT(port->writes, IsEmpty());

    ASSERT_TRUE(context.presets().LoadPresetFile(file, true));
    EXPECT_THAT(port->writes, ElementsAre(test::RecordingPort::Write{240, true}));
    EXPECT_EQ(ReadU8(context.image(), offset::EchoLevel), 7);
}

TEST_F(PresetActionsTest, WriteFileToSlotStopsTheTimerAndWritesTheFile) {
    const QString file = presetFile("slot.aex", 33);
    context.scheduler().start();
    // Both start at the value that would fail the checks below, so a callback that never ran can't
    // pass.
    bool timerDuringWrite = true;
    uint8_t echoDuringWrite = 0;
    // Runs inside the port's write, the one moment when the stopped timer can be seen: the
    // scheduler is running again by the time the action returns.
    port->onWrite = [&](uint8_t) {
        timerDuringWrite = context.scheduler().running();
        echoDuringWrite = ReadU8(context.image(), offset::EchoLevel);
    };

    EXPECT_TRUE(context.presets().WriteFileToSlot(file, 7));
    // The false stands for writeLiveImage: the file is put into the image first and goes to slot 7
    // from there.
    EXPECT_THAT(port->writes, ElementsAre(test::RecordingPort::Write{7, false}));
    EXPECT_FALSE(timerDuringWrite);
    EXPECT_EQ(echoDuringWrite, 33);
    EXPECT_TRUE(context.scheduler().running());
    EXPECT_THAT(prompter.questions, IsEmpty());

    port->writeResult = false;  // the device did not store it
    EXPECT_FALSE(context.presets().WriteFileToSlot(file, 8));
    context.scheduler().stop();
}

TEST_F(PresetActionsTest, WriteFileToSlotWithABadFileWritesNothing) {
    // 716 bytes is the right length, so the refusal comes from the content and not from the size
    // check.
    writeAll(path("bad.aex"), QByteArray(716, '\0'));
    context.scheduler().start();
    EXPECT_FALSE(context.presets().WriteFileToSlot(path("bad.aex"), 3));
    EXPECT_FALSE(context.presets().WriteFileToSlot(path("none.aex"), 4));
    EXPECT_THAT(port->writes, IsEmpty());
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(context.image(), DefaultImage());
    // A refused file must not leave the timer stopped, or later edits would no longer go out.
    EXPECT_TRUE(context.scheduler().running());
    context.scheduler().stop();
}

TEST_F(PresetActionsTest, WriteFileToSlotDuringAnotherTransferLeavesTheImageAlone) {
    const QString file = presetFile("later.aex", 21);
    // The action has to notice this before it loads the file: the file holds 21, and the image
    // must keep its default.
    port->transferBusy = true;
    EXPECT_FALSE(context.presets().WriteFileToSlot(file, 2));
    EXPECT_THAT(port->writes, IsEmpty());
    EXPECT_EQ(context.image(), DefaultImage());
    EXPECT_THAT(prompter.messages, ElementsAre("Another transfer is in progress!"));
}

TEST_F(PresetActionsTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    const QString file = presetFile("keep.aex", 5);
    const QByteArray before = readAll(file);
    // The folder of the target is a file, so no temporary file can be made beside it.
    EXPECT_FALSE(context.presets().WritePresetFile(file + "/x.aex", context.image()));
    // Fatal, because messages[0] below needs an entry.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "Can't write " + (file + "/x.aex").toStdString());
    EXPECT_EQ(readAll(file), before);
}

TEST_F(PresetActionsTest, CancelledDialogsDoNothing) {
    // No answers are set, so the scripted dialogs return nullopt, which is what a cancelled dialog
    // gives.
    context.presets().SavePresetFile();
    context.presets().LoadPresetFileAsk();
    EXPECT_THAT(QDir(dir.path()).entryList(QDir::Files), IsEmpty());
    EXPECT_THAT(prompter.messages, IsEmpty());
    EXPECT_EQ(reloads, 0);
}

}  // namespace
}  // namespace kdsp
