// An ordered list of controls of any skinned class, walked by the page frame for one kind
// of event. A page keeps one list per event (paint, press, release, move, wheel, keys) so
// its painting and routing orders are written down once, as data.
#pragma once

#include <QRegion>
#include <array>
#include <concepts>
#include <span>
#include <vector>

#include "ui/controls/paint_stamp.h"

class QPainter;

namespace kdsp {

class CImgBut;

// The operations a control class may offer; a null entry means the class has no such
// operation and the list skips it.
struct ControlOps {
    void (*paint)(void*, QPainter&) = nullptr;
    PaintStamp (*stamp)(const void*) = nullptr;
    bool (*mouseDown)(void*, int, int) = nullptr;
    void (*mouseMove)(void*, int, int) = nullptr;
    void (*mouseUp)(void*) = nullptr;
    void (*mouseWheel)(void*, int, int, int) = nullptr;
    void (*keyDown)(void*, int) = nullptr;
    void (*keyPress)(void*, char) = nullptr;
    // The arrow-key selection, for Tab and Shift+Tab; the top-left corner for reading order.
    bool (*isSelected)(const void*) = nullptr;
    void (*select)(void*, bool) = nullptr;
    void (*corner)(const void*, int&, int&) = nullptr;
};

namespace detail {

template <class C>
constexpr ControlOps MakeControlOps() {
    ControlOps ops;
    static_assert(
        requires(C & c, QPainter & p) { c.Paint(p); }, "every skinned control paints itself");
    ops.paint = [](void* c, QPainter& p) { static_cast<C*>(c)->Paint(p); };
    static_assert(
        requires(const C& c) {
            { StampOf(c) } -> std::same_as<PaintStamp>;
        },
        "a page repaints a control only where its stamp changed");
    ops.stamp = [](const void* c) { return StampOf(*static_cast<const C*>(c)); };
    if constexpr (requires(C & c) {
                      { c.MouseDown(0, 0) } -> std::same_as<bool>;
                  })
        ops.mouseDown = [](void* c, int x, int y) { return static_cast<C*>(c)->MouseDown(x, y); };
    if constexpr (requires(C & c) { c.MouseMove(0, 0); })
        ops.mouseMove = [](void* c, int x, int y) { static_cast<C*>(c)->MouseMove(x, y); };
    if constexpr (requires(C & c) { c.MouseUp(); })
        ops.mouseUp = [](void* c) { static_cast<C*>(c)->MouseUp(); };
    if constexpr (requires(C & c) { c.MouseWheel(0, 0, 0); })
        ops.mouseWheel = [](void* c, int d, int x, int y) {
            static_cast<C*>(c)->MouseWheel(d, x, y);
        };
    if constexpr (requires(C & c) { c.KeyDown(0); })
        ops.keyDown = [](void* c, int key) { static_cast<C*>(c)->KeyDown(key); };
    if constexpr (requires(C & c) { c.KeyPress('0'); })
        ops.keyPress = [](void* c, char ch) { static_cast<C*>(c)->KeyPress(ch); };
    if constexpr (requires(C & c) {
                      c.Select(true);
                      { c.IsSelected() } -> std::same_as<bool>;
                  }) {
        ops.isSelected = [](const void* c) { return static_cast<const C*>(c)->IsSelected(); };
        ops.select = [](void* c, bool on) { static_cast<C*>(c)->Select(on); };
        ops.corner = [](const void* c, int& x, int& y) {
            x = static_cast<const C*>(c)->x;
            y = static_cast<const C*>(c)->y;
        };
    }
    return ops;
}

template <class C>
inline constexpr ControlOps kControlOps = MakeControlOps<C>();

// A button with one picture for both states (return, close, minimise): its state is forced
// to 0 right after the hit test, so every release after a press inside fires it.
extern const ControlOps kReleasedAfterPressOps;

}  // namespace detail

class ControlList {
  public:
    template <class C>
    ControlList& Add(C& control) {
        entries_.push_back({&control, &detail::kControlOps<C>});
        return *this;
    }
    template <class C, std::size_t N>
    ControlList& Add(std::array<C, N>& controls) {
        for (C& c : controls) Add(c);
        return *this;
    }
    template <class C>
    ControlList& Add(std::span<C> controls) {
        for (C& c : controls) Add(c);
        return *this;
    }
    // For the press list: a single-picture push button (see kReleasedAfterPressOps).
    ControlList& AddReleasedAfterPress(CImgBut& button);

    void Paint(QPainter& surface) const;
    // Only the controls that reach into `region` (the painter clips to it).
    void Paint(QPainter& surface, const QRegion& region) const;
    // The stamp of every control, in list order.
    void Stamps(std::vector<PaintStamp>& out) const;
    // Offered to every control (a missed control drops its selection); true if any took it.
    bool MouseDown(int x, int y) const;
    void MouseMove(int x, int y) const;
    void MouseUp() const;
    void MouseWheel(int delta, int x, int y) const;
    void KeyDown(int key) const;
    void KeyPress(char ch) const;
    // Moves the arrow-key selection to the next (or, backwards, the previous) control that
    // can be selected, in reading order (top to bottom, then left to right), wrapping round;
    // with none selected, to the first (or last). False when no control can be selected.
    bool SelectNext(bool backwards) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        void* control;
        const ControlOps* ops;
    };
    std::vector<Entry> entries_;
};

// Painting and routing orders of one page.
struct PageOrder {
    ControlList paint;
    ControlList press;
    ControlList release;
    ControlList move;
    ControlList wheel;
    ControlList keyDown;
    ControlList keyPress;
};

}  // namespace kdsp
