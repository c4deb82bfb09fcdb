#include "ui/controls/control_list.h"

#include <algorithm>

#include "ui/controls/img_but.h"

namespace kdsp {

namespace detail {

const ControlOps kReleasedAfterPressOps = [] {
    ControlOps ops = kControlOps<CImgBut>;
    ops.mouseDown = [](void* c, int x, int y) {
        auto* button = static_cast<CImgBut*>(c);
        const bool took = button->MouseDown(x, y);
        button->state = false;
        return took;
    };
    return ops;
}();

}  // namespace detail

ControlList& ControlList::AddReleasedAfterPress(CImgBut& button) {
    entries_.push_back({&button, &detail::kReleasedAfterPressOps});
    return *this;
}

void ControlList::Paint(QPainter& surface) const {
    for (const Entry& e : entries_)
        if (e.ops->paint) e.ops->paint(e.control, surface);
}

void ControlList::Paint(QPainter& surface, const QRegion& region) const {
    for (const Entry& e : entries_)
        if (e.ops->paint && region.intersects(e.ops->stamp(e.control).bounds))
            e.ops->paint(e.control, surface);
}

void ControlList::Stamps(std::vector<PaintStamp>& out) const {
    for (const Entry& e : entries_) out.push_back(e.ops->stamp(e.control));
}

bool ControlList::MouseDown(int x, int y) const {
    bool took = false;
    for (const Entry& e : entries_)
        if (e.ops->mouseDown) took = e.ops->mouseDown(e.control, x, y) || took;
    return took;
}

void ControlList::MouseMove(int x, int y) const {
    for (const Entry& e : entries_)
        if (e.ops->mouseMove) e.ops->mouseMove(e.control, x, y);
}

void ControlList::MouseUp() const {
    for (const Entry& e : entries_)
        if (e.ops->mouseUp) e.ops->mouseUp(e.control);
}

void ControlList::MouseWheel(int delta, int x, int y) const {
    for (const Entry& e : entries_)
        if (e.ops->mouseWheel) e.ops->mouseWheel(e.control, delta, x, y);
}

void ControlList::KeyDown(int key) const {
    for (const Entry& e : entries_)
        if (e.ops->keyDown) e.ops->keyDown(e.control, key);
}

void ControlList::KeyPress(char ch) const {
    for (const Entry& e : entries_)
        if (e.ops->keyPress) e.ops->keyPress(e.control, ch);
}

bool ControlList::SelectNext(bool backwards) const {
    struct Place {
        int y, x;
        const Entry* entry;
    };
    std::vector<Place> places;
    for (const Entry& e : entries_) {
        if (!e.ops->select) continue;
        Place p{0, 0, &e};
        e.ops->corner(e.control, p.x, p.y);
        places.push_back(p);
    }
    if (places.empty()) return false;
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    const auto n = static_cast<std::ptrdiff_t>(places.size());
    std::ptrdiff_t current = -1;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (places[i].entry->ops->isSelected(places[i].entry->control)) current = i;
    const std::ptrdiff_t next =
        current < 0 ? (backwards ? n - 1 : 0) : (current + (backwards ? n - 1 : 1)) % n;
    for (const Place& p : places) p.entry->ops->select(p.entry->control, false);
    places[next].entry->ops->select(places[next].entry->control, true);
    return true;
}

}  // namespace kdsp
