#include "ui/skin/skin_pictures.h"

#include <QString>

#include "ui/skin/picture_ids.h"

// The resources live in a static library; naming the initialiser here makes the linker keep
// them. It must be called from outside any namespace.
static void initSkinResources() {
    Q_INIT_RESOURCE(skin);
}

namespace kdsp {

namespace {

SkinPictures decodeAll() {
    initSkinResources();
    SkinPictures pictures;
    for (const PictureInfo& info : kSkinPictures) {
        QImage image(QStringLiteral(":/skin/%1.png").arg(info.number));
        if (image.isNull()) continue;
        // Premultiplied ARGB is what the painter blends fastest.
        pictures.insert(info.number, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return pictures;
}

}  // namespace

SkinPictures SkinPictures::loadBuiltIn() {
    // Decoded on first use only; QImage copies share their pixels.
    static const SkinPictures builtIn = decodeAll();
    return builtIn;
}

const QImage* SkinPictures::picture(int number) const {
    const auto it = pictures_.find(number);
    return it == pictures_.end() ? nullptr : &it->second;
}

void SkinPictures::insert(int number, QImage image) {
    if (image.isNull()) {
        pictures_.erase(number);
        return;
    }
    pictures_.insert_or_assign(number, std::move(image));
}

}  // namespace kdsp
