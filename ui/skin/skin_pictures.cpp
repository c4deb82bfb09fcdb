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

// Pictures this large (the page backgrounds) wait until a page is painted.
constexpr int kDecodeLaterPixels = 100000;

QImage Decode(int number) {
    const QImage image(QStringLiteral(":/skin/%1.png").arg(number));
    // Premultiplied ARGB is what the painter blends fastest.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

SkinPictures SkinPictures::decodeSmall() {
    initSkinResources();
    SkinPictures pictures;
    for (const PictureInfo& info : kSkinPictures) {
        if (info.width * info.height >= kDecodeLaterPixels) {
            pictures.pending_.insert_or_assign(info.number,
                                               Pending{QSize(info.width, info.height), {}});
            continue;
        }
        pictures.insert(info.number, Decode(info.number));
    }
    return pictures;
}

SkinPictures SkinPictures::loadBuiltIn() {
    // Decoded on first use only; QImage copies share their pixels.
    static const SkinPictures builtIn = [] {
        SkinPictures pictures = decodeSmall();
        if (auto it = pictures.pending_.find(kPicMainBackground); it != pictures.pending_.end())
            it->second.decoding = std::async(std::launch::async, Decode, kPicMainBackground).share();
        return pictures;
    }();
    return builtIn;
}

const QImage* SkinPictures::picture(int number) const {
    auto it = pictures_.find(number);
    if (it == pictures_.end()) {
        const auto waiting = pending_.find(number);
        if (waiting == pending_.end()) return nullptr;
        QImage decoded =
            waiting->second.decoding.valid() ? waiting->second.decoding.get() : Decode(number);
        pending_.erase(waiting);
        if (decoded.isNull()) return nullptr;
        it = pictures_.insert_or_assign(number, std::move(decoded)).first;
    }
    return &it->second;
}

QSize SkinPictures::size(int number) const {
    if (const auto it = pictures_.find(number); it != pictures_.end()) return it->second.size();
    const auto it = pending_.find(number);
    return it == pending_.end() ? QSize() : it->second.size;
}

void SkinPictures::insert(int number, QImage image) {
    pending_.erase(number);
    if (image.isNull()) {
        pictures_.erase(number);
        return;
    }
    pictures_.insert_or_assign(number, std::move(image));
}

}  // namespace kdsp
