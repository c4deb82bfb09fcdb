#include "ui/controls/paint_picture.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <unordered_map>

namespace kdsp {

namespace {

// Pictures resampled to the device pixels they cover: on a scaled screen (or for the link
// picture, drawn at a sixth of its size) every paint then copies pixels 1:1 instead of
// filtering them again. Keyed by the picture's cache key, which changes whenever its pixels
// do; the table is small (one entry per picture and size) and is dropped when it grows
// past any real skin.
class ResampledPictures {
  public:
    const QImage& Get(const QImage& picture, QSize device, qreal ratio) {
        const Key key{picture.cacheKey(), device.width(), device.height()};
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            if (cache_.size() >= kMostEntries) cache_.clear();
            QImage scaled = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            scaled.setDevicePixelRatio(ratio);
            it = cache_.emplace(key, std::move(scaled)).first;
        }
        return it->second;
    }

  private:
    static constexpr std::size_t kMostEntries = 512;
    struct Key {
        qint64 picture;
        int w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<qint64>()(k.picture) ^ (std::hash<int>()(k.w) << 1) ^
                   (std::hash<int>()(k.h) << 17);
        }
    };
    std::unordered_map<Key, QImage, KeyHash> cache_;
};

ResampledPictures& Resampled() {
    static ResampledPictures cache;  // user-interface thread only
    return cache;
}

qreal DeviceRatio(const QPainter& surface) {
    const QPaintDevice* device = surface.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

// Only a plain offset keeps the 1:1 copy exact; anything else is left to the engine.
bool Untransformed(const QPainter& surface) {
    return surface.worldTransform().type() <= QTransform::TxTranslate;
}

}  // namespace

void DrawPictureInto(QPainter& surface, const QImage* picture, const QRect& target) {
    if (!picture || picture->isNull() || target.isEmpty()) return;
    const qreal ratio = DeviceRatio(surface);
    if (ratio == 1.0 && picture->size() == target.size()) {
        surface.drawImage(target.topLeft(), *picture);
        return;
    }
    if (!Untransformed(surface)) {
        surface.drawImage(target, *picture);
        return;
    }
    const QSize device = (QSizeF(target.size()) * ratio).toSize();
    const QImage& resampled = Resampled().Get(*picture, device, ratio);
    if (resampled.isNull()) return;
    surface.drawImage(QRectF(target), resampled);
}

void DrawPictureAt(QPainter& surface, const QImage* picture, QPoint at) {
    if (!picture || picture->isNull()) return;
    DrawPictureInto(surface, picture, QRect(at, picture->size()));
}

}  // namespace kdsp
