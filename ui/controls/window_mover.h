// Moves a borderless window when the user drags an empty part of it: first through the
// window system's own move; where the window system refuses (or has none), by following
// the pointer until the button is released.
#pragma once

#include <QPoint>
#include <functional>

class QWidget;

namespace kdsp {

class WindowMover {
  public:
    // Asks the window system to take over the move; false when it cannot.
    using SystemMove = std::function<bool()>;

    explicit WindowMover(QWidget& window);

    // Replaces the window system call (tests, or platforms known to refuse it).
    void SetSystemMove(SystemMove systemMove) { systemMove_ = std::move(systemMove); }

    // A left press that no control took, at this screen position.
    void Begin(QPoint globalPos);
    // Pointer moved to this screen position.
    void Follow(QPoint globalPos);
    void End() { manual_ = false; }
    bool MovingManually() const { return manual_; }

  private:
    QWidget& window_;
    SystemMove systemMove_;
    bool manual_ = false;
    QPoint pressGlobal_;
    QPoint windowStart_;
};

}  // namespace kdsp
