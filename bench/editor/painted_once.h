// Waits until a window has received its first paint event.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace kdsp::bench {

class PaintWatch final : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

inline void WaitForPaint(QWidget& window) {
    PaintWatch watch;
    window.installEventFilter(&watch);
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window.removeEventFilter(&watch);
}

}  // namespace kdsp::bench
