/*
 * Begin picks the way of moving at each press and, for the manual way, stores the two start
 * positions that Follow works from.
 */
#include "ui/controls/window_mover.h"

#include <QWidget>
#include <QWindow>

namespace kdsp {

WindowMover::WindowMover(QWidget& window)
    : window_(window), systemMove_([this] {
          // Looked up at each press, since the handle is null until the native window exists.
          QWindow* handle = window_.windowHandle();
          return handle && handle->startSystemMove();
      }) {}

void WindowMover::Begin(QPoint globalPos) {
    manual_ = false;
    if (systemMove_ && systemMove_()) return;
    manual_ = true;
    pressGlobal_ = globalPos;
    windowStart_ = window_.pos();
}

void WindowMover::Follow(QPoint globalPos) {
    if (!manual_) return;
    // Measured from the press, so steps never accumulate error: window at 100, press at 500,
    // pointer at 510 gives 110.
    window_.move(windowStart_ + (globalPos - pressGlobal_));
}

}  // namespace kdsp
