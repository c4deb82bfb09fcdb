// The editor's windows and their start-up: the main window first, in the order of its
// start-up steps, then the eight module pages and the system panel, built hidden.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/editor_context.h"

namespace kdsp {

class FileDialogs;
class HidBus;
class Prompter;
class RemoteControl;
class ProtocolTrace;

struct EditorSetup {
    std::unique_ptr<HidBus> bus;     // the hidapi bus or the virtual processor
    QString configPath;              // the INI file (ConfigFilePath)
    ProtocolTrace* trace = nullptr;  // logs the device traffic when set
};

class EditorProgram {
  public:
    EditorProgram(Prompter& prompter, FileDialogs& dialogs);
    ~EditorProgram();

    // Start-up: builds the main window and loads it, looks once for the processor, starts
    // the transmit timer; then builds the other windows, hidden. Shows nothing.
    void Create(EditorSetup setup);
    // Shows the main window centred on the screen.
    void ShowMainWindow();
    // A file named on the command line or by the desktop: a preset group (*.set) opens in
    // the System panel, anything else loads as Load From File loads a preset.
    void OpenFile(const QString& file);

    EditorContext& context() { return context_; }
    // The remote service behind "Remote control…" in the preset menu.
    RemoteControl& remoteControl() { return *remote_; }
    // The "Remote control…" dialog, modal.
    void ShowRemoteDialog();
    QWidget& mainWindow() { return *windows_.front(); }
    // Every window in creation order: TForm1, TForm2 .. TForm9, TForm11.
    std::vector<QWidget*> windows() const;

  private:
    void CreateMainWindow(EditorSetup& setup);
    void CreateModulePages();
    void CreateSystemPanel();

    EditorContext context_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::unique_ptr<RemoteControl> remote_;
};

}  // namespace kdsp
