// kdsp-edit: the editor program.
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/app_config.h"
#include "app/editor_application.h"
#include "app/editor_options.h"
#include "app/file_dialogs.h"
#include "app/message_box_prompter.h"
#include "app/preset_actions.h"
#include "app/single_instance.h"
#include "app/transmit_scheduler.h"
#include "device/bus_setup.h"
#include "device/selected_bus.h"
#include "device/sim_faults.h"
#include "editor/editor_program.h"
#include "ui/skin/widget_style.h"

namespace {

constexpr int kSettlePollMs = 100;

constexpr char kHandedOver[] = "kdsp-edit: already running; brought the running copy to the front";
constexpr char kOnItsOwn[] = "; this copy runs on its own";

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

std::string SetupErrorLine(const kdsp::BusSetup& setup) {
    switch (setup.error) {
        case kdsp::BusSetupError::Faults:
            return std::string(kdsp::kSimFaultsVariable) + ": " + setup.detail;
        case kdsp::BusSetupError::TraceFile:
        case kdsp::BusSetupError::StateFile:
        case kdsp::BusSetupError::None:
            break;
    }
    return setup.detail;
}

// One line on stderr, in the program's name.
std::string Line(const std::string& text) {
    return "kdsp-edit: " + text;
}

int Fail(const std::string& text) {
    std::cerr << Line(text) << '\n';
    return 1;
}

// Help and the version are answered before anything needs a display.
const char* InformationFlag(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return "--help";
        if (a == "--version") return "--version";
    }
    return nullptr;
}

// The file named on the command line is opened (a preset loaded as Load From File loads it,
// a group shown in the System panel) once the window is up and a processor found at start has been
// greeted (and read, if the user said so): the sync read would otherwise replace the file's
// settings again.
void OpenOnceSettled(kdsp::EditorProgram& program, const QString& file) {
    auto* poll = new QTimer(&program.mainWindow());
    poll->setInterval(kSettlePollMs);
    QObject::connect(poll, &QTimer::timeout, poll, [&program, poll, file] {
        kdsp::EditorContext& context = program.context();
        if (context.device().syncPending() || context.scheduler().syncQuestionOpen() ||
            context.device().transferRunning())
            return;
        poll->stop();
        poll->deleteLater();
        program.OpenFile(file);
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* flag = InformationFlag(Arguments(argc, argv))) {
        std::cout << kdsp::ParseEditorOptions({flag}).output << '\n';
        return 0;
    }
    std::string why;
    if (!kdsp::DisplayAvailable(&why)) {
        std::cerr << why << '\n';
        return 1;
    }
    kdsp::FailCleanlyWithoutPlatform();
    kdsp::EditorApplication app(argc, argv);  // takes Qt's own options out of argv
    app.setApplicationName(QStringLiteral("kdsp-editor"));
    app.setApplicationDisplayName(QStringLiteral("KDSP Editor"));
    app.setDesktopFileName(QStringLiteral("kdsp-edit"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("kdsp-edit")));
    kdsp::ApplySkinStyle(app);  // menus, the System panel and message boxes match the skin

    const kdsp::EditorOptionsResult parsed = kdsp::ParseEditorOptions(Arguments(argc, argv));
    if (parsed.exitCode >= 0) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output << '\n';
        return parsed.exitCode;
    }
    const kdsp::EditorOptions& options = parsed.options;

    // One copy per program name and user, as the INI file is one per program name.
    const kdsp::instance_socket::SocketName socket = kdsp::instance_socket::ForProgram(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    kdsp::SingleInstance instance(socket.name);
    // A file opened from the desktop while the editor runs is opened by the running copy.
    if (instance.handOverToRunningCopy(QString::fromStdString(options.presetFile))) {
        std::cerr << kHandedOver << '\n';
        return 0;
    }
    for (const std::string& problem : {socket.problem, instance.problem()}) {
        if (!problem.empty()) std::cerr << "kdsp-edit: warning: " << problem << kOnItsOwn << '\n';
    }

    kdsp::BusSetup setup =
        kdsp::SetUpBus({options.simulate, options.stateFile, options.traceFile,
                        [](const std::string& text) { std::cerr << Line(text) << '\n'; }});
    if (!setup.ok()) return Fail(SetupErrorLine(setup));
    // --device: the link sees the device at that path alone.
    if (!options.device.empty()) {
        setup.bus = std::make_unique<kdsp::SelectedDeviceBus>(std::move(setup.bus), options.device);
    }

    kdsp::MessageBoxPrompter prompter;
    kdsp::QtFileDialogs dialogs;
    app.setErrorPrompter(&prompter);
    int result = 0;
    kdsp::HidBus* bus = setup.bus.get();  // owned by the program from here
    {
        kdsp::EditorProgram program(prompter, dialogs);
        try {
            program.Create({std::move(setup.bus),
                            kdsp::ConfigFilePath(QCoreApplication::applicationFilePath()),
                            setup.trace.get()});
        } catch (const std::exception& e) {
            // A half-built editor is of no use: say why, in the error box, and end.
            prompter.showMessage(e.what());
            return 1;
        } catch (...) {
            prompter.showMessage("");  // an error with no text of its own
            return 1;
        }
        prompter.setParent(&program.mainWindow());
        dialogs.setParent(&program.mainWindow());
        QObject::connect(&instance, &kdsp::SingleInstance::activationRequested,
                         &program.mainWindow(),
                         [&program] { kdsp::BringToFront(program.mainWindow()); });
        QObject::connect(&instance, &kdsp::SingleInstance::openRequested, &program.mainWindow(),
                         [&program](const QString& file) { OpenOnceSettled(program, file); });
        program.ShowMainWindow();
        if (!options.presetFile.empty())
            OpenOnceSettled(program, QString::fromStdString(options.presetFile));
        result = app.exec();
        if (const std::string lost = kdsp::FinishBus(*bus); !lost.empty()) {
            std::cerr << Line(lost) << '\n';
            if (result == 0) result = 1;
        }
        prompter.setParent(nullptr);
        dialogs.setParent(nullptr);
        app.setErrorPrompter(nullptr);
    }
    return result;
}
