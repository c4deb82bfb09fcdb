#include "ui/controls/page_frame.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>

#include "ui/controls/control_input.h"
#include "ui/controls/paint_picture.h"
#include "ui/controls/paint_stamp.h"
#include "ui/controls/shared_fonts.h"
#include "ui/layout/page_layout.h"
#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_colours.h"

namespace kdsp {

namespace {

constexpr int kLogoOn = 1;       // the only Logo setting that draws the logo
constexpr int kCaptionGap = 16;  // between the preset caption and the version text
// Light grey, to read on the dark page background.
const QColor kCaptionColour(0xD8, 0xD8, 0xD8);

QSize ToQSize(layout::Size s) {
    return QSize(s.w, s.h);
}
QPoint ToQPoint(layout::Point p) {
    return QPoint(p.x, p.y);
}
QRect ToQRect(layout::Rect r) {
    return QRect(r.x, r.y, r.w, r.h);
}

// The window is sized in design pixels and the window system scales it as a whole, so the
// logical event position is already a design position.
QPoint DesignPoint(QPointF pos) {
    return QPoint(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
}

// The virtual key codes the controls know; every other key reaches them as 0.
int VirtualKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Down:
            return kKeyDown;
        default:
            return 0;
    }
}

// Wheel turns at points this far apart count as turns of different controls.
constexpr int kBurstCell = 16;

// Which control a wheel turn or an arrow key most likely went to: the page and the area of
// the pointer (arrow keys: the page's selected control, one key per page).
std::uintptr_t BurstKey(const PageFrame* page, QPoint at) {
    const auto cell =
        static_cast<std::uintptr_t>((at.x() / kBurstCell) * 4096 + at.y() / kBurstCell);
    return reinterpret_cast<std::uintptr_t>(page) ^ (cell << 1);
}

// The preset file of a drop: one local file named *.aex; empty for anything else.
QString DroppedPreset(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString file = urls.front().toLocalFile();
    return file.endsWith(QStringLiteral(".aex"), Qt::CaseInsensitive) ? file : QString();
}

// The character a key produces for the value fields; 0 for none.
char TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Backspace:
            return kCharBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kCharEnter;
        default:
            break;
    }
    const QString text = event.text();
    if (text.size() != 1) return 0;
    const char16_t c = text.front().unicode();
    return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : 0;
}

}  // namespace

PageFrame::PageFrame(const PageShared& shared, int backgroundPicture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      shared_(shared),
      backgroundPicture_(backgroundPicture),
      designSize_(shared.PictureSize(backgroundPicture).isEmpty()
                      ? ToQSize(layout::kPageSize)
                      : shared.PictureSize(backgroundPicture)),
      mover_(*this) {
    setFixedSize(designSize_);
    setMouseTracking(true);  // a move without a held button repaints as well
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // A page shows its tooltips also while another window (a module page over the main
    // page, a message box) has the focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

PageFrame::~PageFrame() {
    if (modalLoop_) modalLoop_->quit();
}

// --- composition ---------------------------------------------------------------------

void PageFrame::RenderTo(QPainter& surface) {
    surface.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    PaintExtras(surface);
    BeforePaintControls();
    order_.paint.Paint(surface);
}

// The background at the surface's device pixels and pixel format, resampled once per device
// pixel ratio, so each paint starts with a plain copy of it.
const QImage* PageFrame::PreparedBackground(qreal ratio) {
    // Asked for here, at the first paint, so a page that is never shown never decodes it.
    const QImage* background = shared_.Picture(backgroundPicture_);
    if (!background || background->isNull()) return nullptr;
    const QSize device(std::ceil(background->width() * ratio),
                       std::ceil(background->height() * ratio));
    if (preparedBackground_.size() != device || preparedRatio_ != ratio ||
        preparedFrom_ != background->cacheKey()) {
        QImage scaled =
            device == background->size()
                ? *background
                : background->scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        preparedBackground_ = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        preparedBackground_.setDevicePixelRatio(ratio);
        preparedRatio_ = ratio;
        preparedFrom_ = background->cacheKey();
    }
    return preparedBackground_.isNull() ? nullptr : &preparedBackground_;
}

namespace {

QSize DeviceSize(QSize design, qreal ratio) {
    return QSize(std::ceil(design.width() * ratio), std::ceil(design.height() * ratio));
}

}  // namespace

void PageFrame::ComposeInto(QImage& surface, qreal ratio) {
    const QSize device = DeviceSize(designSize_, ratio);
    if (surface.size() != device || surface.format() != QImage::Format_ARGB32_Premultiplied)
        surface = QImage(device, QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull()) return;  // allocation failed: nothing is drawn
    surface.setDevicePixelRatio(ratio);
    const QImage* background = PreparedBackground(ratio);
    if (background && background->size() == device &&
        background->bytesPerLine() == surface.bytesPerLine()) {
        std::memcpy(surface.bits(), background->constBits(),
                    static_cast<std::size_t>(surface.sizeInBytes()));
    } else {
        surface.fill(Qt::transparent);
        if (background) {
            QPainter painter(&surface);
            painter.drawImage(QPoint(0, 0), *background);
        }
    }
    QPainter painter(&surface);
    RenderTo(painter);
}

// Rectangle by rectangle, background first, then every control that reaches into it, all
// clipped to it: the same pixels a whole composition puts there. One rectangle at a time
// keeps the painter on its plain paths (a clip of several rectangles sends every fill
// through the span functions and their thread pool).
void PageFrame::ComposeRegion(const QRegion& region, qreal ratio) {
    const QImage* background = PreparedBackground(ratio);
    QPainter painter(&surface_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    BeforePaintControls();
    for (const QRect& r : region) {
        painter.setClipRect(r);
        if (!CopyBackground(r, background, ratio)) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            if (background)
                painter.drawImage(QPoint(0, 0), *background);
            else
                painter.fillRect(r, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        PaintExtras(painter);
        order_.paint.Paint(painter, QRegion(r));
    }
}

// The background's pixels of a design rectangle copied row by row, where the ratio maps it
// onto whole device pixels; false where the painter must do it.
bool PageFrame::CopyBackground(const QRect& r, const QImage* background, qreal ratio) {
    const int scale = static_cast<int>(ratio);
    if (!background || scale != ratio || background->size() != surface_.size() ||
        background->bytesPerLine() != surface_.bytesPerLine())
        return false;
    const QRect device =
        QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale) &
        surface_.rect();
    if (device.isEmpty()) return true;
    const qsizetype stride = surface_.bytesPerLine();
    const auto bytes = static_cast<std::size_t>(device.width()) * 4;
    uchar* to = surface_.bits() + device.y() * stride + device.x() * 4;
    const uchar* from = background->constBits() + device.y() * stride + device.x() * 4;
    for (int row = 0; row < device.height(); ++row, to += stride, from += stride)
        std::memcpy(to, from, bytes);
    return true;
}

QImage PageFrame::RenderPage(qreal devicePixelRatio) {
    QImage surface;
    ComposeInto(surface, devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    return surface;
}

const QImage& PageFrame::ComposeSurface(qreal devicePixelRatio) {
    ComposeInto(surface_, devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    CollectStamps(shownStamps_);
    wholeSurfaceStale_ = false;
    return surface_;
}

const QImage& PageFrame::ComposeChanged(qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    if (wholeSurfaceStale_ || surface_.isNull() ||
        surface_.size() != DeviceSize(designSize_, ratio) || surface_.devicePixelRatio() != ratio)
        return ComposeSurface(ratio);
    const QRegion changed = ChangedRegion();
    if (changed.isEmpty()) return surface_;
    ComposeRegion(changed, ratio);
    CollectStamps(shownStamps_);
    return surface_;
}

void PageFrame::ExtrasStamps(std::vector<PaintStamp>& out) const {
    if (hasModuleButtons_) {
        out.push_back(StampOf(returnButton));
        out.push_back(StampOf(eqPassButton));
    }
    if (mainExtras_) {
        const QRect link = ToQRect(layout::main_page::kLinkPicture)
                               .united(ToQRect(layout::main_page::kLinkStateLine));
        out.push_back({link, static_cast<std::size_t>(shared_.Link())});
    }
}

void PageFrame::CollectStamps(std::vector<PaintStamp>& out) {
    BeforePaintControls();
    out.clear();
    ExtrasStamps(out);
    order_.paint.Stamps(out);
}

QRegion PageFrame::ChangedRegion() {
    CollectStamps(scratchStamps_);
    if (scratchStamps_.size() != shownStamps_.size())
        return QRegion(QRect(QPoint(0, 0), designSize_));
    QRegion changed;
    for (std::size_t i = 0; i < scratchStamps_.size(); ++i) {
        const PaintStamp& now = scratchStamps_[i];
        const PaintStamp& shown = shownStamps_[i];
        if (now == shown) continue;
        changed += now.bounds;
        changed += shown.bounds;
    }
    return changed;
}

void PageFrame::PaintExtras(QPainter& surface) const {
    if (hasModuleButtons_) {
        returnButton.Paint(surface);
        eqPassButton.Paint(surface);
    }
    if (mainExtras_) PaintMainExtras(surface);
    if (logoAt_ && shared_.logo == kLogoOn)
        DrawPictureAt(surface, shared_.Picture(kPicLogo), *logoAt_);
}

void PageFrame::PaintMainExtras(QPainter& surface) const {
    surface.save();
    if (shared_.fonts) surface.setFont(shared_.fonts->small);
    surface.setPen(Qt::black);
    const QPoint at = ToQPoint(layout::main_page::kVersionText);
    surface.drawText(QRect(at, QSize(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     QString::fromLatin1(kVersionLabel));
    // The preset in use, ending just before the version text.
    if (shared_.presetCaption) {
        const QString caption = shared_.presetCaption();
        surface.setPen(kCaptionColour);
        surface.drawText(QRect(QPoint(0, at.y()), QPoint(at.x() - kCaptionGap, at.y())),
                         Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, caption);
    }
    surface.restore();
    const int link = shared_.Connected() ? kPicLinkConnected : kPicLinkDisconnected;
    DrawPictureInto(surface, shared_.Picture(link), ToQRect(layout::main_page::kLinkPicture));
    PaintLinkStateLine(surface);
}

// Besides the broken-link picture, the main page says in words why no processor is in use;
// the one that is present but cannot be opened is told in the skin's warning amber.
void PageFrame::PaintLinkStateLine(QPainter& surface) const {
    const msg::LinkState state = shared_.Link();
    const std::string_view line = msg::LinkStateLine(state);
    if (line.empty()) return;
    surface.save();
    QFont font = shared_.fonts ? shared_.fonts->small : surface.font();
    font.setPixelSize(kLinkStateLinePixels);
    surface.setFont(font);
    surface.setPen(state == msg::LinkState::NotAccessible ? colour::kTitle : colour::kLabel);
    surface.drawText(ToQRect(layout::main_page::kLinkStateLine),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    surface.restore();
}

// --- page handlers -------------------------------------------------------------------

void PageFrame::FormPaint() {
    wholeSurfaceStale_ = true;
    if (isVisible()) repaint();
}

void PageFrame::RepaintChanged() {
    if (!isVisible() || surface_.isNull()) return;
    const QRegion changed = ChangedRegion();
    if (!changed.isEmpty()) repaint(changed);
}

void PageFrame::FormMouseDown(Qt::MouseButton button, int x, int y) {
    shared_.GestureStarts();
    bool took = frameButtons_.MouseDown(x, y);
    took = order_.press.MouseDown(x, y) || took;
    if (!took && button == Qt::LeftButton) mover_.Begin(mapToGlobal(QPoint(x, y)));
    RepaintChanged();
}

void PageFrame::FormMouseUp(Qt::MouseButton, int, int) {
    mover_.End();
    frameButtons_.MouseUp();
    order_.release.MouseUp();
    shared_.GestureEnds();
    RepaintChanged();
}

void PageFrame::FormMouseMove(int x, int y) {
    order_.move.MouseMove(x, y);
    AfterMouseMove();
    RepaintChanged();
}

void PageFrame::FormMouseWheel(int delta, QPoint screenPos) {
    const QPoint at = mapFromGlobal(screenPos);
    shared_.Burst(BurstKey(this, at));
    order_.wheel.MouseWheel(delta, at.x(), at.y());
    RepaintChanged();
}

void PageFrame::FormKeyPress(char ch) {
    order_.keyPress.KeyPress(ch);
    shared_.GestureEnds();
    RepaintChanged();
}

void PageFrame::FormKeyDown(int key) {
    if (key != 0) shared_.Burst(BurstKey(this, QPoint(-1, -1)));
    order_.keyDown.KeyDown(key);
    RepaintChanged();
}

void PageFrame::ReloadFromImage() {
    ReloadControls();
    FormPaint();
}

// --- widget events -------------------------------------------------------------------

// The surface is brought up to date where its controls changed; the window gets the part
// it asked for.
void PageFrame::AddToolTipArea(const QRect& area, const void* value) {
    toolTipAreas_.push_back({area, value});
}

void PageFrame::AddToolTipArea(const layout::Rect& area, const void* value) {
    AddToolTipArea(ToQRect(area), value);
}

bool PageFrame::focusNextPrevChild(bool next) {
    order_.keyDown.SelectNext(!next);
    RepaintChanged();
    return true;
}

bool PageFrame::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPoint at = DesignPoint(help->pos());
    QString text;
    for (const ToolTipArea& a : toolTipAreas_)
        if (a.area.contains(at) && shared_.toolTip) text = shared_.toolTip(a.value);
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        event->accept();
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void PageFrame::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const QImage& surface = ComposeChanged(ratio);
    QPainter window(this);
    window.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : event->region()) {
        const QRectF source(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        window.drawImage(QRectF(r), surface, source);
    }
}

void PageFrame::mousePressEvent(QMouseEvent* event) {
    const QPoint at = DesignPoint(event->position());
    FormMouseDown(event->button(), at.x(), at.y());
}

void PageFrame::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = DesignPoint(event->position());
    FormMouseUp(event->button(), at.x(), at.y());
}

void PageFrame::mouseMoveEvent(QMouseEvent* event) {
    // A release that happened outside the window never reached us.
    if (!(event->buttons() & Qt::LeftButton)) mover_.End();
    // Nor did one that a message box took (a device message opening in the middle of a
    // drag): with no button held, no fader or knob may go on following the pointer. Only the
    // dragging controls are released; a push button still fires at the next real release.
    if (event->buttons() == Qt::NoButton) order_.move.MouseUp();
    // The screen position comes from the event: while the window is being moved by hand,
    // its own idea of where it stands may run ahead of the position the event was
    // measured from, and mapping the local point would make the window jitter.
    mover_.Follow(DesignPoint(event->globalPosition()));
    const QPoint at = DesignPoint(event->position());
    FormMouseMove(at.x(), at.y());
}

// High-resolution wheels and touchpads split one notch into several smaller events, each of
// which would make no step on its own; they are gathered here into whole notches. A
// standard wheel (120 per event) passes through unchanged. Every event still reaches the
// controls, so selection follows the pointer as before.
//
// Events without vertical turn (a sideways swipe or tilt, the begin and end markers of a
// touchpad gesture) are no wheel turn at all: they neither select nor store anything.
void PageFrame::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    if ((delta > 0 && wheelRest_ < 0) || (delta < 0 && wheelRest_ > 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    const int whole = WheelSteps(wheelRest_) * kWheelNotch;
    wheelRest_ -= whole;
    FormMouseWheel(whole, DesignPoint(event->globalPosition()));
}

void PageFrame::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (shared_.editorKey && shared_.editorKey(event->key(), static_cast<int>(event->modifiers())))
        return;
    // Escape leaves a module page as its return button does.
    if (event->key() == Qt::Key_Escape && hasModuleButtons_) {
        ClosePage();
        return;
    }
    FormKeyDown(VirtualKey(*event));
    if (const char ch = TypedCharacter(*event)) FormKeyPress(ch);
}

void PageFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedPreset(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void PageFrame::dropEvent(QDropEvent* event) {
    const QString file = DroppedPreset(*event->mimeData());
    if (file.isEmpty() || !shared_.fileDropped) return;
    event->acceptProposedAction();
    shared_.fileDropped(file);
}

void PageFrame::showEvent(QShowEvent* event) {
    if (!placed_) {
        CentreOnScreen();
        placed_ = true;
    }
    QWidget::showEvent(event);
}

// A hide by the program (the return button, a close) ends the modal display; one by the
// window system (minimising everything) does not.
void PageFrame::hideEvent(QHideEvent* event) {
    mover_.End();
    if (!event->spontaneous()) {
        if (modalLoop_) modalLoop_->quit();
        ReleaseSurfaces();
    }
    QWidget::hideEvent(event);
}

// A hidden page holds no off-screen pixels: the next paint makes them again.
// The window system's copy of the window goes too (it is made again at the next show); the
// freed pixels are handed back to the system, or the allocator would keep them for good.
void PageFrame::ReleaseSurfaces() {
    surface_ = QImage();
    shownStamps_.clear();
    wholeSurfaceStale_ = true;
    preparedBackground_ = QImage();
    preparedRatio_ = 0;
    AfterClose();
    if (QBackingStore* store = backingStore(); store && !isVisible()) store->resize(QSize(1, 1));
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void PageFrame::CentreOnScreen() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

// --- modal display -------------------------------------------------------------------

void PageFrame::ShowModal() {
    if (modalLoop_ || isVisible()) return;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    setFocus();
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<PageFrame> alive(this);
    // A plain nested loop: timers and device reports are still dispatched while it runs.
    loop.exec(QEventLoop::DialogExec);
    if (alive) modalLoop_ = nullptr;
}

void PageFrame::ClosePage() {
    hide();
    ReleaseSurfaces();                   // also when the window was never really shown
    if (modalLoop_) modalLoop_->quit();  // also when the window was never really shown
    emit pageClosed();
}

// --- fixed extras --------------------------------------------------------------------

void PageFrame::AddModulePageButtons(QPoint returnAt, QPoint eqPassAt,
                                     std::function<void()> flattenBands) {
    const QImage* back = shared_.Picture(kPicReturn);
    returnButton.pictureOn = back;
    returnButton.pictureOff = back;
    returnButton.mode = ButtonMode::Push;
    returnButton.state = true;
    returnButton.PlaceAt(returnAt.x(), returnAt.y());
    returnButton.action = [this](CImgBut&, void*) { ClosePage(); };

    eqPassButton.pictureOn = shared_.Picture(kPicEqPassReleased);
    eqPassButton.pictureOff = shared_.Picture(kPicEqPassPressed);
    eqPassButton.mode = ButtonMode::Push;
    eqPassButton.state = true;
    eqPassButton.PlaceAt(eqPassAt.x(), eqPassAt.y());
    eqPassButton.action = [flatten = std::move(flattenBands)](CImgBut&, void*) {
        if (flatten) flatten();
    };

    frameButtons_.clear();
    frameButtons_.AddReleasedAfterPress(returnButton).Add(eqPassButton);
    hasModuleButtons_ = true;
}

void PageFrame::AddModulePageButtons(const layout::ModulePage& page,
                                     std::function<void()> flattenBands) {
    AddModulePageButtons(ToQPoint(page.returnButton), ToQPoint(page.eqPassButton),
                         std::move(flattenBands));
    SetLogoPosition(page.hasLogo ? std::optional<QPoint>(ToQPoint(page.logo)) : std::nullopt);
}

void PageFrame::SetMainPageExtras() {
    mainExtras_ = true;
    logoAt_ = ToQPoint(layout::main_page::kLogo);
}

}  // namespace kdsp
