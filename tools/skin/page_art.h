// The page backgrounds, printed from the layout table.
#pragma once

#include <QImage>

#include "ui/layout/page_layout.h"

namespace kdsp::skin {

QImage drawMainBackground();
QImage drawModuleBackground(const layout::ModulePage& page);

}  // namespace kdsp::skin
