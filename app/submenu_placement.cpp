#include "app/submenu_placement.h"

#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <vector>

namespace kdsp {

namespace {

// The open menus a submenu hangs from, its own parent first.
std::vector<const QMenu*> OpenParents(const QMenu& menu) {
    std::vector<const QMenu*> parents;
    for (const QWidget* w = menu.parentWidget(); w; w = w->parentWidget()) {
        const auto* m = qobject_cast<const QMenu*>(w);
        if (!m || !m->isVisible()) break;
        parents.push_back(m);
    }
    return parents;
}

// Styles let a submenu's frame overlap its parent's by a pixel or two on purpose; that is
// not covering it.
constexpr int kStyleOverlap = 3;

bool CoversAny(const QRect& place, const std::vector<const QMenu*>& menus) {
    for (const QMenu* m : menus)
        if (place.intersected(m->geometry()).width() > kStyleOverlap) return true;
    return false;
}

void PlaceBesideParents(QMenu& menu) {
    const std::vector<const QMenu*> parents = OpenParents(menu);
    if (parents.empty() || !CoversAny(menu.geometry(), parents)) return;
    const QRect parent = parents.front()->geometry();
    const QScreen* screen = menu.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect now = menu.geometry();
    // The side Qt chose first, then the other one.
    const int left = parent.left() - now.width();
    const int right = parent.right() + 1;
    const bool onRight = now.center().x() >= parent.center().x();
    for (const int x : {onRight ? right : left, onRight ? left : right}) {
        const QRect place(QPoint(x, now.top()), now.size());
        if (area.isValid() && !area.contains(place)) continue;
        if (CoversAny(place, parents)) continue;
        menu.move(place.topLeft());
        return;
    }
}

class SubmenuWatch final : public QObject {
  public:
    explicit SubmenuWatch(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt has set the geometry by the time the menu is shown, and the window is not on
        // screen yet: a move here is never seen as a jump.
        if (event->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(watched)) PlaceBesideParents(*menu);
        return false;
    }
};

}  // namespace

void KeepSubmenusBesideParents(QMenu& menu) {
    auto* watch = new SubmenuWatch(&menu);
    for (QMenu* sub : menu.findChildren<QMenu*>()) sub->installEventFilter(watch);
}

}  // namespace kdsp
