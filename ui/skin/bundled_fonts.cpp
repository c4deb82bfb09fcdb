#include "ui/skin/bundled_fonts.h"

#include <QFontDatabase>
#include <QStringList>

// The resources live in a static library; naming the initialiser here makes the linker keep
// them. It must be called from outside any namespace.
static void initFontResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace kdsp {

namespace {

// The family the database registered for this file; asking by a family name typed here could
// pick another installed version of the same font.
QString registerFace(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return id < 0 || families.isEmpty() ? QString() : families.first();
}

QString registerSans() {
    initFontResources();
    const QString regular = registerFace(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    const QString bold = registerFace(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
    return regular == bold ? regular : QString();
}

}  // namespace

QString BundledSansFamily() {
    static const QString family = registerSans();
    return family;
}

}  // namespace kdsp
