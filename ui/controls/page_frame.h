// The common machinery of every page window: painting the page off-screen in its fixed
// order and putting it on the window in one step, routing mouse, wheel and keys to the
// page's controls, moving the borderless window by dragging empty space, reloading the
// controls from the parameter image and showing the page modally.
//
// A page derives from PageFrame, owns its controls by value, lists them in order() once
// in its constructor, and overrides ReloadControls() to set them from the image.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/controls/control_list.h"
#include "ui/controls/img_but.h"
#include "ui/controls/page_shared.h"
#include "ui/controls/window_mover.h"

class QEventLoop;
class QImage;
class QPainter;

namespace kdsp {

namespace layout {
struct ModulePage;
struct Rect;
}  // namespace layout

// The version text the main page shows in its lower right corner.
inline constexpr const char* kVersionLabel = "Ver 1.92";
// The link state line under the Link State frame: the small font's face, a size smaller so
// the longer text fits in two lines.
inline constexpr int kLinkStateLinePixels = 10;

class PageFrame : public QWidget {
    Q_OBJECT

  public:
    // The client size is the background picture's size (fallback: the standard page size
    // when the picture is missing). The window is borderless and starts hidden.
    PageFrame(const PageShared& shared, int backgroundPicture, QWidget* parent = nullptr);
    ~PageFrame() override;

    // --- page handlers; the widget's events call them, tests may call them directly ---
    void FormPaint();  // complete repaint now, when the window is showing
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseUp(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseWheel(int delta, QPoint screenPos);
    void FormKeyPress(char ch);
    void FormKeyDown(int key);  // kKeyUp / kKeyDown; other codes reach nobody's rules
    // Sets every control from the live image (ReloadControls) and repaints if visible.
    void ReloadFromImage();

    // --- composition ---
    // Draws the extras and the controls onto a painter in design pixels (the background
    // is laid by the surface composition below).
    void RenderTo(QPainter& surface);
    // A fresh surface of the design size times `devicePixelRatio`, 32-bit premultiplied
    // ARGB, holding the whole page (also for screenshots and pixel tests).
    QImage RenderPage(qreal devicePixelRatio = 1.0);
    // The same composition into the page's own reusable surface (what the window shows);
    // valid until the next call.
    const QImage& ComposeSurface(qreal devicePixelRatio);
    // Brings the page's own surface up to date, redrawing only the places whose controls
    // changed since it was last composed (all of it when there is none yet, its ratio
    // changed or FormPaint asked for everything).
    const QImage& ComposeChanged(qreal devicePixelRatio);
    // Page pixels whose controls changed since the surface was last composed.
    QRegion ChangedRegion();

    // --- modal display ---
    // Shows the page centred (first time) and modal, and returns when ClosePage() hides it.
    // Timer ticks and device reports keep being handled while it runs. A page that is
    // already shown returns at once.
    void ShowModal();
    // Hides the page and ends its ShowModal().
    void ClosePage();
    bool ShownModally() const { return modalLoop_ != nullptr; }

    // --- fixed extras ---
    // Module pages: the return button (closes the page) and the EQPass button (runs
    // `flattenBands`), painted, pressed and released before the page's own controls, and
    // the logo position (none on pages without the logo).
    void AddModulePageButtons(QPoint returnAt, QPoint eqPassAt, std::function<void()> flattenBands);
    void AddModulePageButtons(const layout::ModulePage& page, std::function<void()> flattenBands);
    void SetLogoPosition(std::optional<QPoint> at) { logoAt_ = at; }
    // Main page: the version text, the link picture and the logo at its main-page place.
    void SetMainPageExtras();

    // A control's area and the image byte it shows; hovering there shows the field's tooltip.
    void AddToolTipArea(const QRect& area, const void* value);
    void AddToolTipArea(const layout::Rect& area, const void* value);

    PageOrder& order() { return order_; }
    const PageShared& shared() const { return shared_; }
    QSize designSize() const { return designSize_; }
    WindowMover& mover() { return mover_; }

    CImgBut returnButton;  // used on module pages only
    CImgBut eqPassButton;

  signals:
    void pageClosed();

  protected:
    // Sets every control from its field of the live image and reruns the formatters.
    virtual void ReloadControls() {}
    // Runs before the controls are painted (a chart's show mask, for instance).
    virtual void BeforePaintControls() {}
    // Runs after a move was offered to the controls (a chart drag's follow-up).
    virtual void AfterMouseMove() {}
    // Runs when the program hid the page (closed it): what is only needed while it shows
    // is let go here.
    virtual void AfterClose() {}

    bool event(QEvent* event) override;
    // Tab and Shift+Tab move the arrow-key selection between the page's controls.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ReleaseSurfaces();
    // After an input event: repaints the places it changed, nothing when it changed nothing.
    void RepaintChanged();
    void CollectStamps(std::vector<PaintStamp>& out);
    void ExtrasStamps(std::vector<PaintStamp>& out) const;
    void ComposeRegion(const QRegion& region, qreal ratio);
    bool CopyBackground(const QRect& r, const QImage* background, qreal ratio);
    void ComposeInto(QImage& surface, qreal ratio);
    const QImage* PreparedBackground(qreal ratio);
    void PaintExtras(QPainter& surface) const;
    void PaintMainExtras(QPainter& surface) const;
    void PaintLinkStateLine(QPainter& surface) const;
    void CentreOnScreen();

    const PageShared& shared_;
    int backgroundPicture_;
    QSize designSize_;
    PageOrder order_;
    ControlList frameButtons_;  // press and release of the module page buttons
    bool hasModuleButtons_ = false;
    bool mainExtras_ = false;
    std::optional<QPoint> logoAt_;
    WindowMover mover_;
    QEventLoop* modalLoop_ = nullptr;
    bool placed_ = false;
    QImage surface_;  // reused from paint to paint: no 2-10 MB allocation per move
    std::vector<PaintStamp> shownStamps_;  // what surface_ shows
    std::vector<PaintStamp> scratchStamps_;
    bool wholeSurfaceStale_ = true;
    QImage preparedBackground_;  // the background as the surface needs it (see .cpp)
    qreal preparedRatio_ = 0;
    qint64 preparedFrom_ = 0;  // cache key of the picture it was made from
    int wheelRest_ = 0;        // part of a notch not yet turned into a step
    struct ToolTipArea {
        QRect area;
        const void* value;
    };
    std::vector<ToolTipArea> toolTipAreas_;
};

}  // namespace kdsp
