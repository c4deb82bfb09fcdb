// The control pictures: buttons, caps, fields, knobs, link state and logo.
#pragma once

#include <QImage>
#include <map>

namespace kdsp::skin {

using PictureMap = std::map<int, QImage>;

QImage blankPicture(int width, int height);
void drawControlPictures(PictureMap& out);

}  // namespace kdsp::skin
