// The value and small fonts must come from the embedded font files, not from whatever font of
// the same family the machine has installed: another version has other glyphs and hinting.
#include "ui/controls/shared_fonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRawFont>

#include "tests/ui/controls/control_test_support.h"

namespace kdsp {
namespace {

QByteArray headTable(const QRawFont& font) {
    return font.fontTable("head");
}

QByteArray embeddedHead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return headTable(QRawFont(file.readAll(), 12));
}

TEST(SharedFonts, ValueAndSmallFontsUseTheEmbeddedFiles) {
    test::EnsureApplication();
    const SharedFonts fonts = MakeSharedFonts();
    struct Case {
        const char* name;
        const QFont& font;
        QString file;
    };
    const Case cases[] = {
        {"value", fonts.value, QStringLiteral(":/fonts/LiberationSans-Bold.ttf")},
        {"small", fonts.small, QStringLiteral(":/fonts/LiberationSans-Regular.ttf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray expected = embeddedHead(c.file);
        ASSERT_FALSE(expected.isEmpty());
        // The head table carries the font's revision and checksum: it tells versions apart.
        EXPECT_EQ(headTable(QRawFont::fromFont(c.font)), expected);
    }
}

}  // namespace
}  // namespace kdsp
