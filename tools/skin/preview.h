// Page previews: a background with every control's picture at its place, as the editor
// would paint it, for looking at the artwork.
#pragma once

#include <QImage>

#include "tools/skin/control_art.h"
#include "ui/layout/page_layout.h"

namespace kdsp::skin {

QImage renderMainPreview(const PictureMap& pictures);
QImage renderModulePreview(const layout::ModulePage& page, const PictureMap& pictures);

}  // namespace kdsp::skin
