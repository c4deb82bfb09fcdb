// The committed pictures must be what the generator draws today: a change to the layout
// table or the drawing code that is not followed by `regenerate-skin` would otherwise ship
// artwork whose labels no longer sit beside their controls.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {
namespace {

TEST(SkinGenerator, DrawsExactlyTheCommittedPictures) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(QStringLiteral(KDSP_SKIN_GENERATOR), {QStringLiteral("--out"), out.path()});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0);

    const SkinPictures committed = SkinPictures::loadBuiltIn();
    for (const PictureInfo& info : kSkinPictures) {
        SCOPED_TRACE(info.number);
        const QImage drawn(QDir(out.path()).filePath(QString::number(info.number) + ".png"));
        const QImage* shipped = committed.picture(info.number);
        ASSERT_FALSE(drawn.isNull());
        ASSERT_NE(shipped, nullptr);
        // Compared as pixels, not file bytes: another zlib may pack the same picture apart.
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32),
                  shipped->convertToFormat(QImage::Format_ARGB32));
    }
}

}  // namespace
}  // namespace kdsp
