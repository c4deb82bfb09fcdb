// The System panel against the virtual processor: batch download and upload, group files,
// the last group kept in the INI file, and the maximum volumes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/app_config.h"
#include "app/link_messages.h"
#include "core/preset_file.h"
#include "device/device_link.h"
#include "device/virtual_bus.h"
#include "editor_rig.h"
#include "files/group_file.h"
#include "protocol/command_codes.h"
#include "ui/system/editor_slot_transfers.h"
#include "ui/system/system_panel_texts.h"

namespace kdsp {
namespace {

using test::EditorRig;
namespace text = system_text;

// A preset whose bytes say which file it is.
ParameterImage Marked(uint8_t mark) {
    // Only two bytes differ from the default image and the checksum is not recomputed here, so
    // compare the result through SameContent.
    ParameterImage image = DefaultImage();
    image.bytes[offset::MusicInput] = mark;
    image.bytes[offset::MixMainMusic] = mark;
    return image;
}

// A failed write is recorded with EXPECT, so the path is returned and the test goes on even then.
QString WritePreset(EditorRig& rig, const QString& name, uint8_t mark) {
    const QString file = rig.Path(name);
    EXPECT_TRUE(WritePresetFile(ToFsPath(file), Marked(mark)).ok);
    return file;
}

// The entries take the way through a real group file instead of being set on the panel. An ASSERT
// that fails here leaves only this helper; the calling test continues.
void SetEntries(EditorRig& rig, const GroupEntries& entries) {
    const std::filesystem::path group = ToFsPath(rig.Path("group.set"));
    ASSERT_EQ(WriteGroupFile(group, entries), "");
    ASSERT_TRUE(rig.panel().LoadGroupFile(PathText(group)));
}

// Compares byte 1 up to, but not including, the checksum. Byte 0 and everything from the checksum
// on may differ.
bool SameContent(const ParameterImage& a, const ParameterImage& b) {
    return std::equal(a.bytes.begin() + 1, a.bytes.begin() + offset::Checksum, b.bytes.begin() + 1);
}

TEST(SystemPanelDownload, WritesOnlyTheSlotsWithFiles) {
    EditorRig rig;
    rig.Connect();
    GroupEntries entries;
    entries[0] = WritePreset(rig, "start.aex", 1).toStdString();
    entries[7] = WritePreset(rig, "karaoke.aex", 3).toStdString();
    SetEntries(rig, entries);
    // State() is kept by value here, so the batch cannot alter the copy that the untouched slots
    // are compared with.
    const VirtualState before = rig.bus->State();
    // -2 lies below the bar's minimum of -1, so it can only survive if no message was shown.
    int progressAtEnd = -2;
    rig.prompter.onMessage = [&](std::string_view) {
        progressAtEnd = rig.panel().Progress().value();
    };

    rig.panel().DownloadAllClick();

    EXPECT_EQ(rig.prompter.messages, std::vector<std::string>{std::string(text::kDownloadDone)});
    // The closing message appears while the bar still stands at the last slot written, slot 7. The
    // bar goes idle only after that.
    EXPECT_EQ(progressAtEnd, 7);
    EXPECT_EQ(rig.panel().Progress().value(), kProgressIdle);
    // The last store goes out after the last block's acknowledgement; the processor keeps
    // the slot once that store has reached it.
    EXPECT_TRUE(test::PumpUntil([&] {
        const VirtualState now = rig.bus->State();
        return SameContent(now.slotImages[0], Marked(1)) &&
               SameContent(now.slotImages[7], Marked(3));
    }));
    const VirtualState after = rig.bus->State();
    for (int slot : {1, 2, 3, 4, 5, 6, 8, 9})
        EXPECT_EQ(after.slotImages[slot], before.slotImages[slot]) << slot;
    EXPECT_FALSE(rig.panel().BatchRunning());
}

// Slot 1 names a file that does not exist, slot 2 one with unusable content and slot 3 a good
// preset. The good one must still be written after the two failures.
TEST(SystemPanelDownload, ReportsTheSlotsNotWritten) {
    EditorRig rig;
    rig.Connect();
    GroupEntries entries;
    entries[1] = rig.Path("missing.aex").toStdString();
    QFile junk(rig.Path("junk.aex"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists and can be opened, so its refusal has to come from what it contains.
    junk.write(QByteArray(716, '\x07'));
    junk.close();
    entries[2] = junk.fileName().toStdString();
    entries[3] = WritePreset(rig, "three.aex", 9).toStdString();
    SetEntries(rig, entries);
    const VirtualState before = rig.bus->State();

    rig.panel().DownloadAllClick();

    ASSERT_FALSE(rig.prompter.messages.empty());
    // The last message is the report on the whole batch. The reference holds as long as no further
    // message is added to the vector.
    const std::string& report = rig.prompter.messages.back();
    EXPECT_NE(report, text::kDownloadDone);
    EXPECT_NE(report.find("1: file not readable"), std::string::npos) << report;
    EXPECT_NE(report.find("2: file not readable"), std::string::npos) << report;
    EXPECT_EQ(report.find("3:"), std::string::npos) << report;
    EXPECT_TRUE(
        test::PumpUntil([&] { return SameContent(rig.bus->State().slotImages[3], Marked(9)); }));
    const VirtualState after = rig.bus->State();
    EXPECT_EQ(after.slotImages[1], before.slotImages[1]) << "a refused file writes nothing";
    EXPECT_EQ(after.slotImages[2], before.slotImages[2]);
}

TEST(SystemPanelDownload, ARelativeEntryNamesAFileInTheGroupsFolder) {
    EditorRig rig;
    rig.Connect();
    ASSERT_TRUE(QDir().mkpath(rig.Path("moved")));
    const QString preset = WritePreset(rig, "moved/p.aex", 4);
    GroupEntries entries;
    entries[2] = "p.aex";  // the editor's working folder holds no such file
    const std::filesystem::path group = ToFsPath(rig.Path("moved/group.set"));
    ASSERT_EQ(WriteGroupFile(group, entries), "");
    ASSERT_TRUE(rig.panel().LoadGroupFile(PathText(group)));
    // Loading turns the relative name into a full path, based on the folder of the group file. The
    // table and the later download then work with that path.
    EXPECT_EQ(rig.panel().Entries()[2], PathText(ToFsPath(preset)).toStdString());

    rig.panel().DownloadAllClick();

    EXPECT_EQ(rig.prompter.messages, std::vector<std::string>{std::string(text::kDownloadDone)});
    EXPECT_TRUE(
        test::PumpUntil([&] { return SameContent(rig.bus->State().slotImages[2], Marked(4)); }));
}

// The device vanishes in the middle of a batch of four slots. Slot 0 was finished and must not be
// listed, while slot 1, cut off halfway, and slots 2 and 3, never begun, must each have a line.
TEST(SystemPanelDownload, DeviceRemovedDuringTheBatchIsReported) {
    SimFaults faults;
    faults.removeAfter = 40;  // greeting, version; then part of the second slot
    EditorRig rig(faults);
    rig.Connect();
    GroupEntries entries;
    for (std::size_t i = 0; i < 4; ++i)
        entries[i] = WritePreset(rig, QString("p%1.aex").arg(i), uint8_t(10 + i)).toStdString();
    SetEntries(rig, entries);

    rig.panel().DownloadAllClick();

    ASSERT_FALSE(rig.prompter.messages.empty());
    const std::string& report = rig.prompter.messages.back();
    // rfind with position 0 can match only at the very start, so this checks that the report
    // begins with the text.
    EXPECT_EQ(report.rfind(text::kDownloadIncomplete, 0), 0u) << report;
    EXPECT_EQ(report.find("Start Up:"), std::string::npos) << report;
    for (std::string_view slot : {"1: ", "2: ", "3: "})
        EXPECT_NE(report.find(slot), std::string::npos) << report;
    EXPECT_EQ(rig.panel().Progress().value(), kProgressIdle);
}

TEST(SystemPanelDownload, NeedsADevice) {
    EditorRig rig({}, false);
    rig.panel().DownloadAllClick();
    EXPECT_EQ(rig.prompter.messages,
              std::vector<std::string>{std::string(text::kNoDeviceConnecting)});
}

// --- Upload ----------------------------------------------------------------------------

TEST(SystemPanelUpload, SavesEverySlotAndTheGroupThatTheNextStartOpens) {
    // The upload is followed through its results: the nine preset files, the group file that lists
    // them, the live image, the INI entry and finally a second panel that opens from that entry.
    EditorRig rig;
    rig.Connect();
    rig.dialogs.folderAnswer = rig.Path("up");
    ASSERT_TRUE(QDir().mkpath(*rig.dialogs.folderAnswer));
    // The batch keeps the event loop running, with the panel's buttons out of reach.
    int ticksDuringBatch = 0;
    bool buttonsLocked = true;
    // The timer can fire only when the event loop runs, so its ticks during UploadAllClick() show
    // that the batch does not block the application.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!rig.panel().BatchRunning()) return;
        ++ticksDuringBatch;
        // One sight of an enabled button turns the flag false for good.
        buttonsLocked = buttonsLocked && !rig.panel().Button(PanelButton::DownloadAll).isEnabled();
    });
    watcher.start(1);

    rig.panel().UploadAllClick();

    // buttonsLocked starts out true, so without at least one tick the next check would pass with
    // nothing observed.
    EXPECT_GT(ticksDuringBatch, 0);
    EXPECT_TRUE(buttonsLocked);
    EXPECT_TRUE(rig.panel().Button(PanelButton::DownloadAll).isEnabled());

    EXPECT_EQ(rig.prompter.messages, std::vector<std::string>{std::string(text::kFinish)});
    EXPECT_EQ(rig.dialogs.asked.back(), text::kFolderTitle);
    const std::filesystem::path folder = ToFsPath(*rig.dialogs.folderAnswer);
    const VirtualState device = rig.bus->State();
    const std::optional<GroupEntries> group = ReadGroupFile(folder / "Upload.set");
    ASSERT_TRUE(group);
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        const std::filesystem::path file = folder / kUploadFileNames[slot];
        // The group must hold full paths, slot by slot in the order of kUploadFileNames.
        EXPECT_EQ((*group)[slot], PathText(file).toStdString()) << slot;
        ParameterImage saved{};
        ASSERT_EQ(ReadPresetFile(file, saved).status, PresetReadStatus::Loaded) << slot;
        EXPECT_EQ(saved, device.slotImages[slot]) << slot;
    }
    EXPECT_EQ(rig.context.image(), device.slotImages[8]) << "the live image holds DISCO";
    EXPECT_EQ(rig.context.config()->groupIni(), PathText(folder / "Upload.set").toStdString());

    // The next start reads the same INI file and opens that group.
    const std::unique_ptr<TForm11> next = MakeSystemPanel(rig.context, {});
    // The new panel gets no entries from the test. They can only come from the group file named in
    // the INI settings.
    EXPECT_EQ(next->Entries(), *group);
    EXPECT_EQ(next->List().item(7, 1)->text().toStdString(), (*group)[7]);
}

TEST(SystemPanelUpload, AFailedReadWritesNoFileAndLeavesItsEntryEmpty) {
    SimFaults faults;
    // Only the read of slot 3 fails. The slots after it must still be read and saved, as 4.aex and
    // entry 8 show.
    faults.emptySlot = 3;
    EditorRig rig(faults);
    rig.Connect();
    rig.dialogs.folderAnswer = rig.Path("");

    rig.panel().UploadAllClick();

    const std::filesystem::path folder = ToFsPath(*rig.dialogs.folderAnswer);
    EXPECT_FALSE(std::filesystem::exists(folder / "3.aex"));
    EXPECT_TRUE(std::filesystem::exists(folder / "4.aex"));
    EXPECT_TRUE(rig.panel().Entries()[3].empty());
    EXPECT_FALSE(rig.panel().Entries()[8].empty());
    ASSERT_FALSE(rig.prompter.messages.empty());
    // The whole message is compared, so a line for any other slot would fail the test too.
    EXPECT_EQ(rig.prompter.messages.back(),
              std::string(text::kUploadIncomplete) + "\n3: read from device failed");
}

TEST(SystemPanelUpload, AStalledReadEndsWithinTheTimeLimit) {
    SimFaults faults;
    faults.stallBlock = 5;  // every read stops after five blocks
    EditorRig rig(faults);
    rig.Connect();
    rig.dialogs.folderAnswer = rig.Path("");
    // A value that a successful upload would replace with the path of Upload.set, so an unwanted
    // change shows.
    rig.context.config()->setGroupIni("/kept.set");

    rig.panel().UploadAllClick();

    EXPECT_FALSE(std::filesystem::exists(ToFsPath(rig.Path("Upload.set"))))
        << "no slot arrived: the user's group stays";
    EXPECT_EQ(rig.context.config()->groupIni(), "/kept.set");
    EXPECT_EQ(rig.panel().Progress().value(), kProgressIdle);
}

// The folder is asked for before the device is checked. With the chooser cancelled there is no
// message even though no device is there; once a folder is given, the missing device is reported.
TEST(SystemPanelUpload, CancelledFolderOrNoDevice) {
    EditorRig rig({}, false);
    rig.panel().UploadAllClick();  // the folder chooser is cancelled
    EXPECT_TRUE(rig.prompter.messages.empty());
    rig.dialogs.folderAnswer = rig.Path("");
    rig.panel().UploadAllClick();
    EXPECT_EQ(rig.prompter.messages,
              std::vector<std::string>{std::string(msg::kNoConnectingDevice)});
}

// --- Group table and maximum volumes ----------------------------------------------------

TEST(SystemPanel, ModifyDeleteAndTheGroupFiles) {
    EditorRig rig({}, false);
    TForm11& panel = rig.panel();
    rig.dialogs.openAnswer = rig.Path("a.aex");

    panel.ModifyClick();
    panel.DeleteClick();
    // No row is selected yet, so Modify and Delete each add the same message: two in all.
    EXPECT_EQ(rig.prompter.messages, (std::vector<std::string>(2, std::string(text::kSelectItem))));

    // Row 7 stays selected for the rest of the test, and the later DeleteClick() acts on it as
    // well.
    panel.List().selectRow(7);
    panel.ModifyClick();
    EXPECT_EQ(rig.dialogs.asked.back(), kPresetOpenFilter);
    EXPECT_EQ(panel.Entries()[7], rig.Path("a.aex").toStdString());
    EXPECT_EQ(panel.List().item(7, 1)->text(), rig.Path("a.aex"));

    rig.dialogs.saveAnswer = rig.Path("mine");  // typed without the extension
    panel.SaveConfigClick();
    const QString saved = rig.Path("mine.set");
    EXPECT_EQ(rig.context.config()->groupIni(), saved.toStdString());
    // The file is read back independently of the panel. Its content is then the reference for the
    // checks after the delete and the reopen.
    const std::optional<GroupEntries> group = ReadGroupFile(ToFsPath(saved));
    ASSERT_TRUE(group);
    EXPECT_EQ(*group, panel.Entries());

    panel.DeleteClick();
    EXPECT_TRUE(panel.Entries()[7].empty());
    EXPECT_TRUE(panel.List().item(7, 1)->text().isEmpty());

    rig.dialogs.openAnswer = saved;
    // Entry 7 was emptied just before, so equal entries afterwards prove that the file was really
    // loaded.
    panel.OpenConfigClick();
    EXPECT_EQ(rig.dialogs.asked.back(), text::kGroupOpenFilter);
    EXPECT_EQ(panel.Entries(), *group);

    rig.dialogs.openAnswer = rig.Path("gone.set");
    panel.OpenConfigClick();
    EXPECT_EQ(rig.prompter.messages.back(), "Can't read " + rig.Path("gone.set").toStdString());
    EXPECT_EQ(panel.Entries(), *group) << "an unreadable group file changes nothing";
    EXPECT_EQ(rig.context.config()->groupIni(), saved.toStdString());
}

TEST(SystemPanel, MaxVolumeFieldsTakeWholeNumbersUpTo60) {
    EditorRig rig({}, false);
    struct Case {
        const char* typed;
        uint8_t expected;
    };
    // Input that is refused gives 55; it is not clamped, or "300" would give 60. 60 itself is
    // still accepted, and so is 0. "41" stands last because the main window's field is checked for
    // it below.
    const Case cases[] = {{"300", 55}, {"abc", 55}, {"-1", 55}, {"60", 60}, {"0", 0}, {"41", 41}};
    for (const Case& c : cases) {
        // setText() alone must update the volume, with no Enter key or change of focus.
        rig.panel().MusicMaxVolEdit().setText(c.typed);
        EXPECT_EQ(rig.context.maxVolumes().MusicMaxVol, c.expected) << c.typed;
    }
    rig.panel().MicMaxVolEdit().setText("12");
    EXPECT_EQ(rig.context.maxVolumes().MicMaxVol, 12);
    // A value typed in the panel also reaches the main window: field 0 shows the music volume,
    // field 1 the microphone volume, and the fader with index 1 takes the latter as its limit.
    EXPECT_EQ(rig.main().maxVolumeFields[0].Text(), "41");
    EXPECT_EQ(rig.main().maxVolumeFields[1].Text(), "12");
    EXPECT_EQ(rig.main().masterFader(1).limit, 12);
    EXPECT_FALSE(rig.main().maxVolumeFields[0].changed) << "nothing is sent from here";
}

TEST(SystemPanel, OpensModallyWithTheCurrentMaximumVolumes) {
    EditorRig rig({}, false);
    // Set before the page is shown, since the fields are expected to take their text from the
    // context on opening.
    rig.context.maxVolumes() = MaxVolumes{44, 22};
    bool modal = false;
    // showPage() does not return until the panel is closed, so the checks are queued beforehand
    // and run inside its event loop. Without the close() the test would hang.
    QTimer::singleShot(0, &rig.panel(), [&] {
        modal = rig.panel().isVisible() && rig.panel().isModal();
        rig.panel().close();
    });
    rig.context.showPage(Page::SystemPanel);
    EXPECT_TRUE(modal);
    EXPECT_EQ(rig.panel().MusicMaxVolEdit().text(), "44");
    EXPECT_EQ(rig.panel().MicMaxVolEdit().text(), "22");
    EXPECT_FALSE(rig.panel().isVisible());
}

// The reply arrives while the panel is already open, so the fields have to follow the device and
// not only the values present at opening.
TEST(SystemPanel, OpenPanelShowsTheMaximumVolumesTheDeviceReports) {
    EditorRig rig;
    QString music, mic;
    QTimer::singleShot(0, &rig.panel(), [&] {
        // The music volume comes first and the microphone volume second: 40 and 33.
        const std::array<uint8_t, 3> payload{40, 33, 0};
        rig.link->ParseInput(MakeInputReport(code::kMaxVolumesReply, payload));
        // The texts are copied before the close, while the panel is still on screen.
        music = rig.panel().MusicMaxVolEdit().text();
        mic = rig.panel().MicMaxVolEdit().text();
        rig.panel().close();
    });
    rig.context.showPage(Page::SystemPanel);
    EXPECT_EQ(music, "40");
    EXPECT_EQ(mic, "33");
    EXPECT_EQ(rig.context.maxVolumes(), (MaxVolumes{40, 33}));
}

TEST(SystemPanel, LayoutOfTheDialog) {
    EditorRig rig({}, false);
    TForm11& panel = rig.panel();
    EXPECT_EQ(panel.windowTitle(), "System Control");
    EXPECT_EQ(panel.size(), QSize(595, 382));
    EXPECT_EQ(panel.List().rowCount(), 9);
    EXPECT_EQ(panel.List().item(0, 0)->text(), "Start Up");
    EXPECT_EQ(panel.List().item(8, 0)->text(), "DISCO");
    EXPECT_EQ(panel.List().horizontalHeaderItem(1)->text(), "Setting File");
    // The slots count from 0 to 8, so -1 is free to mean that no slot is being worked on.
    EXPECT_EQ(panel.Progress().minimum(), -1);
    EXPECT_EQ(panel.Progress().maximum(), 8);
    EXPECT_EQ(panel.Button(PanelButton::UploadAll).text(), "Upload All From Device");
}

// What the bar says while a batch runs: the verb of the batch and the slot's place among the
// nine, and nothing once it has ended.
TEST(SystemPanel, ProgressBarSaysWhichSlotItIsAt) {
    EditorRig rig;
    rig.Connect();
    QStringList shown;
    // valueChanged fires only when the value really changes, which gives one entry per slot plus
    // one for the return to idle. The text and its visibility are read inside the signal, so the
    // panel has to set both before it moves the bar.
    QObject::connect(&rig.panel().Progress(), &QProgressBar::valueChanged, [&](int) {
        const QProgressBar& bar = rig.panel().Progress();
        shown << (bar.isTextVisible() ? bar.text() : QString());
    });

    GroupEntries entries;
    entries[2] = WritePreset(rig, "two.aex", 2).toStdString();
    entries[8] = WritePreset(rig, "disco.aex", 8).toStdString();
    SetEntries(rig, entries);
    rig.panel().DownloadAllClick();
    // Only the slots with a file appear, and the text counts from one: slots 2 and 8 read as 3 and
    // 9. The empty string is the bar going idle.
    EXPECT_EQ(shown, (QStringList{"Writing slot 3 of 9", "Writing slot 9 of 9", ""}));

    shown.clear();
    rig.dialogs.folderAnswer = rig.Path("up");
    ASSERT_TRUE(QDir().mkpath(*rig.dialogs.folderAnswer));
    rig.panel().UploadAllClick();
    // Nine slots and the return to idle. An upload reads every slot, whatever the group table
    // holds.
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.front(), "Reading slot 1 of 9");
    EXPECT_EQ(shown[2], "Reading slot 3 of 9");
    EXPECT_EQ(shown[8], "Reading slot 9 of 9");
    EXPECT_EQ(shown.back(), "");
    EXPECT_FALSE(rig.panel().Progress().isTextVisible());
}

// Buttons stand apart, the window system is asked for a close box only, and the panel is a
// child window of the main window, which keeps it above it.
TEST(SystemPanel, ButtonsApartCloseBoxOnlyAboveTheMainWindow) {
    EditorRig rig({}, false);
    TForm11& panel = rig.panel();
    std::vector<QRect> buttons;
    for (PanelButton b : {PanelButton::OpenConfig, PanelButton::SaveConfig, PanelButton::Modify,
                          PanelButton::Delete, PanelButton::DownloadAll, PanelButton::UploadAll})
        buttons.push_back(panel.Button(b).geometry());
    // Each pair is tested once. Growing one rectangle by 2 pixels means that a gap of 0 or 1 pixel
    // counts as touching and a gap of 2 passes.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].adjusted(-2, -2, 2, 2).intersects(buttons[j]))
                << "buttons " << i << " and " << j << " touch";
    const Qt::WindowFlags flags = panel.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    // Equal minimum and maximum sizes leave a window manager no room to resize the dialog.
    EXPECT_EQ(panel.minimumSize(), panel.maximumSize()) << "a window manager could resize it";
    // The panel has the main window as its parent and is still a window of its own, not a widget
    // embedded in it.
    EXPECT_EQ(panel.parentWidget(), &rig.main());
    EXPECT_TRUE(panel.isWindow());
}

}  // namespace
}  // namespace kdsp
