/*
 * Collects a page's printed content, group boxes and screen areas, and composes them into one
 * image at the end. Printing goes to a separate transparent layer because a frame's size is known
 * only after its last include(), yet the frame must lie beneath the print. Groups are found by
 * title and drawn in the order they were first named.
 */
#include "tools/skin/page_canvas.h"

#include <QLinearGradient>

#include "tools/skin/control_art.h"
#include "tools/skin/skin_style.h"

namespace kdsp::skin {

namespace {
constexpr int kFramePadding = 3;
}

// ink_ paints on layer_ through a pointer, so layer_ must stay declared before it in the class.
PageCanvas::PageCanvas(layout::Size size, unsigned seed)
    : size_(size), seed_(seed), layer_(blankPicture(size.w, size.h)), ink_(&layer_) {
    ink_.setRenderHint(QPainter::Antialiasing, true);
    ink_.setRenderHint(QPainter::TextAntialiasing, true);
}

// The first definition of a title wins; later kinds and edges are ignored.
void PageCanvas::defineGroup(const QString& title, FrameKind kind, FrameEdges edges) {
    if (find(title) == nullptr) groups_.push_back({title, kind, edges, QRect()});
}

void PageCanvas::include(const QString& title, const QRect& box) {
    defineGroup(title);
    // Looked up after defineGroup(), which may append to groups_ and so move its elements.
    Group* g = find(title);
    g->box = g->box.isNull() ? box : g->box.united(box);
}

void PageCanvas::addScreen(const QRect& area) {
    screens_.push_back(area);
}

PageCanvas::Group* PageCanvas::find(const QString& title) {
    for (Group& g : groups_)
        if (g.title == title) return &g;
    return nullptr;
}

// Pads the contents, adds room for the header, then lets forced edges override the result. A
// Caption box over columns 100 to 150 becomes 97 to 153.
QRect PageCanvas::frameOf(const Group& g) const {
    const int header = g.kind == FrameKind::TopHeader ? kHeaderHeight : 0;
    const int side = g.kind == FrameKind::SideHeader ? kSideHeaderWidth : 0;
    QRect r = g.box.adjusted(-kFramePadding - side, -kFramePadding - header, kFramePadding,
                             kFramePadding);
    if (g.edges.left) r.setLeft(*g.edges.left);
    if (g.edges.top) r.setTop(*g.edges.top);
    if (g.edges.right) r.setRight(*g.edges.right);
    if (g.edges.bottom) r.setBottom(*g.edges.bottom);
    return r;
}

QImage PageCanvas::finish() {
    // Painting on the layer must end before it is read below, so finish() can be called only once
    // and ink() is unusable afterwards.
    ink_.end();
    QImage page = blankPicture(size_.w, size_.h);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    fillPanel(p, page.rect(), seed_);
    for (const Group& g : groups_) {
        if (g.box.isNull()) continue;
        const QRect frame = frameOf(g);
        switch (g.kind) {
            case FrameKind::TopHeader:
                drawGroupFrame(p, frame, g.title);
                break;
            case FrameKind::SideHeader:
                drawSideTitledFrame(p, frame, g.title);
                break;
            case FrameKind::Caption:
                drawGroupFrame(p, frame, QString());
                break;
        }
    }
    for (const QRect& s : screens_) {
        p.fillRect(s, colour::kScreen);
        p.fillRect(QRect(s.left(), s.top(), s.width(), 1), QColor(0, 0, 0));
        p.fillRect(QRect(s.left(), s.top() + 1, s.width(), 1), QColor(0x5a, 0x63, 0x70, 140));
        QLinearGradient glow(s.topLeft(), QPoint(s.left(), s.top() + 40));
        glow.setColorAt(0.0, QColor(0x30, 0x48, 0x60, 50));
        glow.setColorAt(1.0, QColor(0x30, 0x48, 0x60, 0));
        p.fillRect(QRect(s.left(), s.top() + 2, s.width(), 40), glow);
    }
    p.drawImage(0, 0, layer_);
    p.end();
    return page;
}

}  // namespace kdsp::skin
