// kdsp-skin-gen: draws the skin pictures of the editor and writes them as PNG files named by
// picture number; with --preview it also renders every page with its controls in place.
//
//   QT_QPA_PLATFORM=offscreen kdsp-skin-gen --out resources/skin [--preview /tmp/preview]

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "tools/skin/control_art.h"
#include "tools/skin/page_art.h"
#include "tools/skin/preview.h"
#include "tools/skin/skin_style.h"
#include "ui/skin/picture_ids.h"

namespace {

using namespace kdsp;

// Keys the pictures by number, as save() will name the files. Both background painters set text,
// so loadFonts() has to have succeeded before this runs.
skin::PictureMap drawAll() {
    skin::PictureMap pictures;
    skin::drawControlPictures(pictures);
    pictures[kPicMainBackground] = skin::drawMainBackground();
    for (const layout::ModulePage* page : layout::kModulePageLayouts)
        pictures[BackgroundPictureOf(page->id)] = skin::drawModuleBackground(*page);
    return pictures;
}

// Refuses to write a set that does not match the picture table exactly.
bool checkSizes(const skin::PictureMap& pictures) {
    // The count catches a surplus picture and the loop below catches an absent one, so together
    // they allow no number outside the table.
    bool ok = pictures.size() == kSkinPictures.size();
    for (const PictureInfo& info : kSkinPictures) {
        const auto it = pictures.find(info.number);
        if (it == pictures.end() || it->second.width() != info.width ||
            it->second.height() != info.height) {
            std::fprintf(stderr, "kdsp-skin-gen: picture %d is missing or has the wrong size\n",
                         info.number);
            // The loop carries on after a mismatch, so one run reports every wrong picture instead
            // of just the first.
            ok = false;
        }
    }
    return ok;
}

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "kdsp-skin-gen: cannot write %s\n", qPrintable(path));
    return false;
}

bool writePictures(const skin::PictureMap& pictures, const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    // In the loop, save() stands left of the && so that it still runs after an earlier failure.
    // One unwritable file costs the exit status but not the remaining pictures.
    bool ok = true;
    for (const auto& [number, image] : pictures)
        ok = save(image, QDir(dir).filePath(QStringLiteral("%1.png").arg(number))) && ok;
    return ok;
}

bool writePreviews(const skin::PictureMap& pictures, const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    bool ok = save(skin::renderMainPreview(pictures), QDir(dir).filePath("main.png"));
    for (const layout::ModulePage* page : layout::kModulePageLayouts) {
        QString name = QString::fromUtf8(page->title.data(), int(page->title.size()));
        // Titles become file names: "Some Page" gives some-page.png. Two pages with the same
        // title, or one titled "Main", would land on the same file, so titles have to differ.
        name = name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + ".png";
        ok = save(skin::renderModulePreview(*page, pictures), QDir(dir).filePath(name)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Declared ahead of the application object so that it is destroyed after it; the folder is
    // deleted by its destructor.
    const QTemporaryDir fontScratch;
    if (!fontScratch.isValid()) {
        std::fprintf(stderr, "kdsp-skin-gen: cannot create a temporary folder\n");
        return 1;
    }
    // Has to stay ahead of the QGuiApplication, so that the change is in place when Qt starts its
    // platform and font support.
    if (!skin::hideInstalledFonts(fontScratch.path())) return 1;
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the KDSP Editor skin pictures.");
    parser.addHelpOption();
    const QCommandLineOption out("out", "Write the pictures as <number>.png into <dir>.", "dir");
    const QCommandLineOption preview("preview", "Write page previews into <dir>.", "dir");
    parser.addOption(out);
    parser.addOption(preview);
    parser.process(app);
    // showHelp() ends the process with status 2, so the code below can count on at least one
    // output folder.
    if (!parser.isSet(out) && !parser.isSet(preview)) parser.showHelp(2);

    // Fonts can be registered only once the QGuiApplication exists, and drawAll() needs them.
    if (!skin::loadFonts()) return 1;
    const skin::PictureMap pictures = drawAll();
    // Runs before either writer, so a mismatch leaves both output folders untouched.
    if (!checkSizes(pictures)) return 1;
    if (parser.isSet(out) && !writePictures(pictures, parser.value(out))) return 1;
    if (parser.isSet(preview) && !writePreviews(pictures, parser.value(preview))) return 1;
    return 0;
}
