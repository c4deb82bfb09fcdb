#include "ui/controls/shared_fonts.h"

#include <QFontDatabase>

#include "ui/skin/bundled_fonts.h"

namespace kdsp {

QStringList SharedFontFamilies() {
    QStringList families{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                         QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    const QString bundled = BundledSansFamily();
    if (!bundled.isEmpty()) {
        families.removeAll(bundled);
        families.prepend(bundled);
    }
    return families;
}

namespace {

// The first installed family leads; the rest stay behind it as per-glyph fallbacks, so
// the text is drawn even where none of them is installed.
QStringList InstalledFirst() {
    QStringList families = SharedFontFamilies();
    const QStringList installed = QFontDatabase::families();
    for (qsizetype i = 0; i < families.size(); ++i) {
        if (installed.contains(families[i], Qt::CaseInsensitive)) {
            families.move(i, 0);
            break;
        }
    }
    return families;
}

QFont MakeFont(const QStringList& families, int pixels, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

SharedFonts MakeSharedFonts() {
    const QStringList families = InstalledFirst();
    return {MakeFont(families, kValueFontPixels, QFont::Bold),
            MakeFont(families, kSmallFontPixels, QFont::Normal)};
}

}  // namespace kdsp
