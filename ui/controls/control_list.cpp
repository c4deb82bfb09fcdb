#include "ui/controls/control_list.h"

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

}  // namespace kdsp
