/*
 * One widget class serves for every form: it paints the form's background, and a mouse release
 * opens the preset menu on the main window or hides any other. That hiding is also what ends
 * ShowStandInModal(), which waits in a nested event loop until the window's Hide event arrives.
 */
#include "app/editor/stand_in_windows.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "ui/skin/picture_ids.h"
#include "ui/skin/skin_pictures.h"

namespace kdsp {
namespace {

constexpr QSize kPageSize{999, 600};

int BackgroundOf(Form form) {
    switch (form) {
        case Form::Main:
            return kPicMainBackground;
        case Form::MicEq:
            return kPicMicEqualizerBackground;
        case Form::MainOutput:
            return kPicMainOutputBackground;
        case Form::CenterOutput:
            return kPicCenterOutputBackground;
        case Form::SurroundOutput:
            return kPicSurroundOutputBackground;
        case Form::SubOutput:
            return kPicSubwooferOutputBackground;
        case Form::MusicEq:
            return kPicMusicEqualizerBackground;
        case Form::EchoEffect:
            return kPicEchoEffectBackground;
        case Form::ReverbEffect:
            return kPicReverbEffectBackground;
        case Form::SystemPanel:
            break;
    }
    // Reached for the system panel, which has no background listed above.
    return 0;
}

class StandIn final : public QWidget {
  public:
    // The window flags are chosen from the parameter because form_ is not yet set while the
    // QWidget base is built. The body may call picture(), as context_ and form_ are set by then.
    StandIn(EditorContext& context, Form form)
        : QWidget(nullptr,
                  form == Form::SystemPanel ? Qt::Window : Qt::Window | Qt::FramelessWindowHint),
          context_(context),
          form_(form) {
        const QImage* background = picture();
        // The size is fixed here once, while paintEvent() asks for the picture anew each time.
        // Without a picture the window is 999 by 600 and paints nothing of its own.
        setFixedSize(background ? background->size() : kPageSize);
        if (form == Form::SystemPanel) setWindowTitle(QStringLiteral("System Control"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (const QImage* background = picture()) painter.drawImage(0, 0, *background);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (form_ == Form::Main)
            context_.presetMenu().popup(QCursor::pos());
        else
            hide();
    }

  private:
    const QImage* picture() const {
        const SkinPictures* pictures = context_.pictures();
        return pictures ? pictures->picture(BackgroundOf(form_)) : nullptr;
    }
    EditorContext& context_;
    Form form_;
};

class HideWatcher final : public QObject {
  public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_.quit();
        // False lets the event go on to the window; the watcher only listens.
        return false;
    }

  private:
    QEventLoop& loop_;
};

}  // namespace

// The window has no parent, so the returned pointer is its only owner.
std::unique_ptr<QWidget> MakeStandInMainWindow(EditorContext& context) {
    return std::make_unique<StandIn>(context, Form::Main);
}

std::unique_ptr<QWidget> MakeStandInPage(EditorContext& context, Form form) {
    return std::make_unique<StandIn>(context, form);
}

void ShowStandInModal(QWidget& window) {
    // A window already on screen is left alone, with no second loop waiting on it.
    if (window.isVisible()) return;
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    HideWatcher watcher(loop);
    window.installEventFilter(&watcher);
    // Set before show(), since Qt applies a changed modality only when the window is next shown.
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    loop.exec();
    // Handlers run by the loop may destroy the window; guard is then null and there is no filter
    // left to remove.
    if (guard) window.removeEventFilter(&watcher);
}

}  // namespace kdsp
