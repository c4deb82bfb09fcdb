#include "ui/controls/page_registry.h"

namespace kdsp {

void PageRegistry::Add(PageFrame& page) {
    pages_.emplace_back(&page);
}

void PageRegistry::Remove(PageFrame& page) {
    std::erase(pages_, QPointer<PageFrame>(&page));
}

void PageRegistry::ReloadAllPages() const {
    // A copy: a page reloading must not be disturbed by the list changing under it.
    const auto pages = pages_;
    for (const QPointer<PageFrame>& page : pages)
        if (page) page->ReloadFromImage();
}

}  // namespace kdsp
