// TForm11, the System panel: a preset group of nine files (one per writable slot) kept in
// group files, a batch that writes every file of the group into its slot, a batch that
// reads all nine slots into a folder, and the processor's two maximum volumes.
//
// The batches keep the event loop running while they wait for the device, so the panel
// stays responsive; its buttons are disabled and it cannot be closed until the batch ends.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/parameter_image.h"
#include "device/slot_batch.h"
#include "ui/system/group_table.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kdsp {

class AppConfig;
class FileDialogs;
class Prompter;

struct SystemPanelEnv {
    MaxVolumes& maxVolumes;
    Prompter& prompter;
    FileDialogs& dialogs;
    SlotBatchPort& device;
    // The application's INI file ("groupini"); null keeps no last group.
    AppConfig* config = nullptr;
    // The maximum volumes were edited here: the main page shows them.
    std::function<void()> maxVolumesEdited;
};

enum class PanelButton { OpenConfig, SaveConfig, Modify, Delete, DownloadAll, UploadAll };
inline constexpr std::size_t kPanelButtonCount = 6;

inline constexpr int kProgressIdle = -1;

class TForm11 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm11(SystemPanelEnv env, QWidget* parent = nullptr);
    ~TForm11() override;

    // The menu item: shows the maximum volumes, then the panel, modally.
    void OpenSystemPanel();
    // Fills the table from a group file; an empty name clears it. False, with the table
    // left as it was, when the file cannot be read.
    bool LoadGroupFile(const QString& file);
    const GroupEntries& Entries() const { return entries_; }

    // Button handlers.
    void OpenConfigClick();
    void SaveConfigClick();
    void ModifyClick();
    void DeleteClick();
    void DownloadAllClick();
    void UploadAllClick();

    bool BatchRunning() const { return batchRunning_; }

    QTableWidget& List() { return *list_; }
    QProgressBar& Progress() { return *progress_; }
    QLineEdit& MusicMaxVolEdit() { return *musicMaxVol_; }
    QLineEdit& MicMaxVolEdit() { return *micMaxVol_; }
    QPushButton& Button(PanelButton which) { return *buttons_[static_cast<std::size_t>(which)]; }

  protected:
    // Puts the current maximum volumes into the two edit fields (taking nothing from them).
    void ShowMaxVolumes();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void BuildWidgets();
    void RebuildList();
    void ShowEntry(std::size_t entry);
    int SelectedEntry() const;
    // The bar at `value` (kProgressIdle: empty, no text), with `what` (kReadingSlot,
    // kWritingSlot) saying which slot it is at when given.
    void SetProgress(int value, std::string_view what = {});
    // Says which slot is on its way without moving the bar.
    void SayProgress(int entry, std::string_view what);
    void SetBatchRunning(bool running);
    void MaxVolEdited(QLineEdit& edit, uint8_t MaxVolumes::*value);
    void RememberGroup(const std::string& file);
    void Message(std::string_view text);
    void DownloadAll();

    SystemPanelEnv env_;
    GroupEntries entries_;
    bool batchRunning_ = false;
    bool fillingMaxVolumes_ = false;
    std::array<QPushButton*, kPanelButtonCount> buttons_{};
    QTableWidget* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* musicMaxVol_ = nullptr;
    QLineEdit* micMaxVol_ = nullptr;
};

}  // namespace kdsp
