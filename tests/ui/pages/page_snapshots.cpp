// Renders the main page, the module pages and the System panel in their typical states to
// PNG files, to look at them: kdsp_page_snapshots <folder>. Not a test.
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

#include "core/parameter_image.h"
#include "editor_rig.h"
#include "files/group_file.h"
#include "ui/system/group_table.h"

using namespace kdsp;

namespace {

void Save(const QImage& image, const QString& folder, const char* name) {
    // A failed write is reported only in the printed line, and the remaining pictures are still
    // made.
    const QString file = QDir(folder).filePath(QString::fromLatin1(name));
    std::printf("%s %s\n", image.save(file) ? "wrote" : "FAILED", qPrintable(file));
}

void SaveWidget(QWidget& w, const QString& folder, const char* name) {
    // Qt's grab() renders a widget even while it is hidden, so the panel need not be shown first.
    Save(w.grab().toImage(), folder, name);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the first rig, since Qt needs its application object before any widget is
    // created.
    test::App();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    {
        // Each block builds its own rig and drops it at the closing brace, so no state passes from
        // one set of pictures to the next.
        test::EditorRig rig({}, false);
        Save(rig.main().RenderPage(), folder, "main_disconnected.png");
        SaveWidget(rig.panel(), folder, "panel_empty.png");
    }
    {
        test::EditorRig rig({}, true, 1);
        rig.Connect();
        Save(rig.main().RenderPage(), folder, "main_connected_logo.png");
        for (const Page form : kModulePages) {
            const std::string name = "module_" + std::to_string(static_cast<int>(form)) + ".png";
            Save(rig.module(form).RenderPage(), folder, name.c_str());
        }
    }
    {
        test::EditorRig rig({}, false);
        ParameterImage& image = rig.context.image();
        // Sets the low six bits of the switch byte. The loop below instead ORs in one bit for each
        // source, which keeps the stored levels.
        image.bytes[offset::OutputSwitches] = 0x3F;
        for (std::size_t i = 0; i < kMixLevelCount; ++i)
            image.bytes[offset::MixLevels + i] |= kMixSourceOffBit;
        WriteU32(image, offset::DelayMainL, 100000);
        WriteU32(image, offset::DelaySub, 37000);
        image.bytes[offset::MusicInput] = 4;
        image.bytes[offset::FbExLevel] = 0;
        image.bytes[offset::MaxVolumeMusic] = 60;
        rig.context.maxVolumes().MusicMaxVol = 40;
        rig.context.reloadAllPages();
        TForm1& page = rig.main();
        page.FormMouseDown(Qt::LeftButton, page.faders[3].x + 5, page.faders[3].y + 100);
        page.FormMouseUp(Qt::LeftButton, 0, 0);
        Save(page.RenderPage(), folder, "main_muted_sources_off.png");
    }
    {
        SimFaults slow;
        // The delay stretches the upload so that it should still be running when the 200 ms timer
        // below takes its picture.
        slow.latencyMs = 40;
        test::EditorRig rig(slow);
        rig.Connect();
        GroupEntries entries;
        entries[0] = "/home/user/presets/Default.aex";
        // A long path with spaces, to show how the table copes with one; its row is the one
        // selected below.
        entries[7] = "/home/user/presets/a very long folder name/for karaoke nights/Karaoke.aex";
        const std::filesystem::path group = ToFsPath(rig.Path("g.set"));
        WriteGroupFile(group, entries);
        rig.panel().LoadGroupFile(PathText(group));
        rig.panel().List().selectRow(7);
        rig.panel().MusicMaxVolEdit().setText("55");
        rig.panel().show();
        SaveWidget(rig.panel(), folder, "panel_group.png");
        rig.dialogs.folderAnswer = rig.Path("");
        // Queued before UploadAllClick() because it can fire only while events are processed.
        // Queued after that call, it could show only the finished panel.
        QTimer::singleShot(200, [&] { SaveWidget(rig.panel(), folder, "panel_batch.png"); });
        rig.prompter.onMessage = [&](std::string_view text) {
            // The precision limits the output to the view's length, as a string_view need not end
            // in a null character.
            std::printf("message: %.*s\n", int(text.size()), text.data());
        };
        rig.panel().UploadAllClick();
        SaveWidget(rig.panel(), folder, "panel_after_upload.png");
    }
    return 0;
}
