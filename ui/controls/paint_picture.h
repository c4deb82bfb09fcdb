// Drawing helpers shared by the controls; a missing or empty picture draws nothing.
#pragma once

#include <QPoint>
#include <QRect>

class QImage;
class QPainter;

namespace kdsp {

// Scaled into the rectangle.
void DrawPictureInto(QPainter& surface, const QImage* picture, const QRect& target);
// In its natural size with its top-left corner at `at`.
void DrawPictureAt(QPainter& surface, const QImage* picture, QPoint at);

}  // namespace kdsp
