#include "ui/controls/paint_picture.h"

#include <QImage>
#include <QPainter>

namespace kdsp {

void DrawPictureInto(QPainter& surface, const QImage* picture, const QRect& target) {
    if (!picture || picture->isNull() || target.isEmpty()) return;
    if (picture->size() == target.size())
        surface.drawImage(target.topLeft(), *picture);
    else
        surface.drawImage(target, *picture);
}

void DrawPictureAt(QPainter& surface, const QImage* picture, QPoint at) {
    if (!picture || picture->isNull()) return;
    surface.drawImage(at, *picture);
}

}  // namespace kdsp
