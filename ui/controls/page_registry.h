// The pages in reload order (the main window first, then the module pages in window order),
// so that a whole-image replacement (a preset file, a device read) reloads every page,
// hidden ones included.
#pragma once

#include <QPointer>
#include <vector>

#include "ui/controls/page_frame.h"

namespace kdsp {

class PageRegistry {
  public:
    void Add(PageFrame& page);
    void Remove(PageFrame& page);
    // ReloadFromImage of every page in registration order. Raises no changed flag.
    void ReloadAllPages() const;

  private:
    std::vector<QPointer<PageFrame>> pages_;  // a destroyed page drops out
};

}  // namespace kdsp
