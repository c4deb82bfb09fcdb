// A page background under construction: printed content goes onto its own layer while the
// group frames collect the boxes of what they enclose; finish() lays the panel, the frames,
// the display screens and the content on top of each other.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "ui/layout/page_layout.h"

namespace kdsp::skin {

enum class FrameKind {
    TopHeader,   // title in a strip along the top edge
    SideHeader,  // title up a strip along the left edge
    Caption,     // no strip; the group prints its own caption
};

struct FrameEdges {
    std::optional<int> left, top, right, bottom;  // forced outer edges
};

class PageCanvas {
  public:
    PageCanvas(layout::Size size, unsigned seed);

    QPainter& ink() { return ink_; }

    // Declares a group frame; its box grows with every include().
    void defineGroup(const QString& title, FrameKind kind = FrameKind::TopHeader,
                     FrameEdges edges = {});
    void include(const QString& title, const QRect& box);
    // A dark display area left clear for a chart, drawn over the frames.
    void addScreen(const QRect& area);

    QImage finish();

  private:
    struct Group {
        QString title;
        FrameKind kind;
        FrameEdges edges;
        QRect box;
    };
    Group* find(const QString& title);
    QRect frameOf(const Group& g) const;

    layout::Size size_;
    unsigned seed_;
    QImage layer_;
    QPainter ink_;
    std::vector<Group> groups_;
    std::vector<QRect> screens_;
};

}  // namespace kdsp::skin
