#include "app/editor_application.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "app/prompter.h"

namespace kdsp {
namespace {

constexpr char kNoDisplay[] =
    "kdsp-edit: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it inside a "
    "desktop session or under xvfb-run";
constexpr char kPlatformFailed[] = "kdsp-edit: cannot open the display";

QtMessageHandler previousHandler = nullptr;
bool filterInstalled = false;

// Qt reports a platform it cannot open as warnings followed by a fatal message, then aborts.
// Until the application object exists, keep the warnings back and turn the fatal message
// into one line and a plain exit.
void PlatformMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kPlatformFailed);
        std::_Exit(1);
    }
    if (context.category && std::string_view(context.category).starts_with("qt.qpa")) return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The platform is open now; Qt's messages go where they always go.
    if (filterInstalled) {
        qInstallMessageHandler(previousHandler);
        filterInstalled = false;
    }
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showError(e.what());
    } catch (...) {
        showError("");
    }
    return false;
}

void EditorApplication::showError(const char* text) {
    // An error raised while the box for an earlier one is open goes to stderr only, so that
    // a handler that fails on every event cannot stack boxes without end.
    if (!errorPrompter_ || showingError_) {
        std::fprintf(stderr, "kdsp-edit: %s\n", text);
        return;
    }
    showingError_ = true;
    errorPrompter_->showMessage(text);
    showingError_ = false;
}

bool DisplayAvailable(std::string* why) {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (why) *why = kNoDisplay;
    return false;
#else
    (void)why;
    return true;
#endif
}

void FailCleanlyWithoutPlatform() {
    if (filterInstalled) return;
    previousHandler = qInstallMessageHandler(PlatformMessageFilter);
    filterInstalled = true;
}

}  // namespace kdsp
