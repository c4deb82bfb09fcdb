#include "ui/system/system_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "app/app_config.h"
#include "app/file_dialogs.h"
#include "app/link_messages.h"
#include "app/prompter.h"
#include "core/integer_text.h"
#include "core/preset_file.h"
#include "core/value_scales.h"
#include "ui/system/batch_report.h"
#include "ui/system/system_panel_texts.h"

namespace kdsp {

namespace {

namespace text = system_text;

struct Place {
    int x, y, w, h;
};

// The dialog's fixed layout, in dialog pixels.
inline constexpr int kPanelWidth = 595;
inline constexpr int kPanelHeight = 382;
// The layout was drawn for an 8-point dialog font at 96 dpi: 11 pixels keeps every caption
// inside its place whatever the desktop's font size.
inline constexpr int kPanelFontPixels = 11;

struct ButtonPlace {
    PanelButton button;
    std::string_view caption;
    Place place;
};
// Neighbouring buttons stand a few pixels apart: drawn edge to edge (or one pixel over each
// other) their frames would read as one.
inline constexpr std::array<ButtonPlace, kPanelButtonCount> kButtons{{
    {PanelButton::OpenConfig, text::kOpenConfig, {16, 8, 110, 33}},
    {PanelButton::SaveConfig, text::kSaveConfig, {130, 8, 110, 33}},
    {PanelButton::Modify, text::kModify, {440, 56, 144, 30}},
    {PanelButton::Delete, text::kDelete, {440, 90, 144, 30}},
    {PanelButton::DownloadAll, text::kDownloadAll, {440, 176, 144, 30}},
    {PanelButton::UploadAll, text::kUploadAll, {440, 210, 144, 30}},
}};

inline constexpr Place kListPlace{8, 56, 417, 209};
inline constexpr int kGroupColumnWidth = 100;
inline constexpr int kFileColumnWidth = 300;
inline constexpr Place kProgressPlace{9, 264, 417, 17};
inline constexpr int kProgressMax = 8;

struct MaxVolPlace {
    std::string_view caption;
    Place label;
    Place edit;
};
inline constexpr MaxVolPlace kMusicMaxVolPlace{
    text::kMusicMaxVol, {16, 304, 80, 16}, {96, 302, 41, 20}};
inline constexpr MaxVolPlace kMicMaxVolPlace{
    text::kMicMaxVol, {184, 304, 87, 16}, {271, 302, 41, 20}};

void PlaceWidget(QWidget& w, const Place& p) {
    w.setGeometry(p.x, p.y, p.w, p.h);
}

// The wait cursor for as long as a batch runs.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Restore(); }
    void Restore() {
        if (active_) QApplication::restoreOverrideCursor();
        active_ = false;
    }

  private:
    bool active_ = true;
};

// Text the maximum-volume fields take: a whole decimal number from 0 to 60. Text that is no
// number counts as out of range.
std::optional<uint8_t> MaxVolumeFromText(const QString& t) {
    const std::optional<int> v = ParseInteger(t.toStdString(), kTypedIntegers);
    if (!v || *v < 0 || *v > kMaxVolumeLimit) return std::nullopt;
    return static_cast<uint8_t>(*v);
}

// The table holds full paths. A relative entry names a file in the group file's folder,
// whatever the editor's working folder, as kdsp reads it.
std::string FullEntry(const QString& groupFile, const std::string& entry) {
    if (entry.empty()) return {};
    std::error_code ec;
    const std::filesystem::path group = std::filesystem::absolute(ToFsPath(groupFile), ec);
    return PathText(GroupEntryPath(group, ToFsPath(Utf8Text(entry))).lexically_normal())
        .toStdString();
}

}  // namespace

TForm11::TForm11(SystemPanelEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
    BuildWidgets();
    // A last group that has gone since leaves the table empty, as a missing file reads.
    if (env_.config) LoadGroupFile(Utf8Text(env_.config->groupIni()));
    ShowMaxVolumes();
}

TForm11::~TForm11() = default;

void TForm11::BuildWidgets() {
    setWindowTitle(Utf8Text(text::kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kPanelWidth, kPanelHeight);
    QFont panelFont = font();
    panelFont.setPixelSize(kPanelFontPixels);
    setFont(panelFont);
    setModal(true);

    for (const ButtonPlace& b : kButtons) {
        auto* button = new QPushButton(Utf8Text(b.caption), this);
        PlaceWidget(*button, b.place);
        button->setAutoDefault(false);
        buttons_[static_cast<std::size_t>(b.button)] = button;
    }
    connect(&Button(PanelButton::OpenConfig), &QPushButton::clicked, this,
            [this] { OpenConfigClick(); });
    connect(&Button(PanelButton::SaveConfig), &QPushButton::clicked, this,
            [this] { SaveConfigClick(); });
    connect(&Button(PanelButton::Modify), &QPushButton::clicked, this, [this] { ModifyClick(); });
    connect(&Button(PanelButton::Delete), &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(&Button(PanelButton::DownloadAll), &QPushButton::clicked, this,
            [this] { DownloadAllClick(); });
    connect(&Button(PanelButton::UploadAll), &QPushButton::clicked, this,
            [this] { UploadAllClick(); });

    // A read-only report list: grid lines, whole rows selected, one row per slot.
    list_ = new QTableWidget(static_cast<int>(kGroupSize), 2, this);
    PlaceWidget(*list_, kListPlace);
    list_->setHorizontalHeaderLabels({Utf8Text(text::kGroupColumn), Utf8Text(text::kFileColumn)});
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->setColumnWidth(0, kGroupColumnWidth);
    list_->setColumnWidth(1, kFileColumnWidth);
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setTextElideMode(Qt::ElideLeft);  // the file name matters more than its folder
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    for (std::size_t i = 0; i < kGroupSize; ++i) {
        list_->setItem(static_cast<int>(i), 0,
                       new QTableWidgetItem(Utf8Text(kGroupSlots[i].caption)));
        list_->setItem(static_cast<int>(i), 1, new QTableWidgetItem());
    }

    progress_ = new QProgressBar(this);
    PlaceWidget(*progress_, kProgressPlace);
    progress_->setRange(kProgressIdle, kProgressMax);
    progress_->setTextVisible(false);
    progress_->setValue(kProgressIdle);

    auto addMaxVol = [this](const MaxVolPlace& p) {
        auto* label = new QLabel(Utf8Text(p.caption), this);
        PlaceWidget(*label, p.label);
        auto* edit = new QLineEdit(this);
        PlaceWidget(*edit, p.edit);
        return edit;
    };
    musicMaxVol_ = addMaxVol(kMusicMaxVolPlace);
    micMaxVol_ = addMaxVol(kMicMaxVolPlace);
    connect(musicMaxVol_, &QLineEdit::textChanged, this,
            [this] { MaxVolEdited(*musicMaxVol_, &MaxVolumes::MusicMaxVol); });
    connect(micMaxVol_, &QLineEdit::textChanged, this,
            [this] { MaxVolEdited(*micMaxVol_, &MaxVolumes::MicMaxVol); });
}

// --- Group table -----------------------------------------------------------------------

bool TForm11::LoadGroupFile(const QString& file) {
    if (file.isEmpty()) {
        entries_ = {};
    } else {
        const std::optional<GroupEntries> read = ReadGroupFile(ToFsPath(file));
        if (!read) return false;
        for (std::size_t i = 0; i < kGroupSize; ++i) entries_[i] = FullEntry(file, (*read)[i]);
    }
    RebuildList();
    return true;
}

void TForm11::RebuildList() {
    for (std::size_t i = 0; i < kGroupSize; ++i) ShowEntry(i);
}

void TForm11::ShowEntry(std::size_t entry) {
    QTableWidgetItem* cell = list_->item(static_cast<int>(entry), 1);
    const QString name = Utf8Text(entries_[entry]);
    cell->setText(name);
    cell->setToolTip(name);
}

int TForm11::SelectedEntry() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TForm11::RememberGroup(const std::string& file) {
    if (env_.config) env_.config->setGroupIni(file);
}

void TForm11::Message(std::string_view t) {
    env_.prompter.showMessage(t);
}

void TForm11::OpenConfigClick() {
    const std::optional<QString> file = env_.dialogs.openFile(text::kGroupOpenFilter);
    if (!file) return;
    if (!LoadGroupFile(*file)) return Message(std::string(kCantReadPrefix) + file->toStdString());
    RememberGroup(file->toStdString());
}

void TForm11::SaveConfigClick() {
    const std::optional<QString> file =
        env_.dialogs.saveFile(text::kGroupSaveFilter, text::kGroupExtension);
    if (!file) return;
    // Pointing "groupini" at a file that was not written would lose the group at the next
    // start.
    const std::string error = WriteGroupFile(ToFsPath(*file), entries_);
    if (!error.empty()) return Message(error);
    RememberGroup(file->toStdString());
}

void TForm11::ModifyClick() {
    const int row = SelectedEntry();
    if (row < 0) return Message(text::kSelectItem);
    const std::optional<QString> file = env_.dialogs.openFile(kPresetOpenFilter);
    if (!file) return;
    entries_[static_cast<std::size_t>(row)] = file->toStdString();
    ShowEntry(static_cast<std::size_t>(row));
}

void TForm11::DeleteClick() {
    const int row = SelectedEntry();
    if (row < 0) return Message(text::kSelectItem);
    entries_[static_cast<std::size_t>(row)].clear();
    ShowEntry(static_cast<std::size_t>(row));
}

// --- Maximum volumes -------------------------------------------------------------------

void TForm11::OpenSystemPanel() {
    ShowMaxVolumes();
    exec();
}

void TForm11::ShowMaxVolumes() {
    fillingMaxVolumes_ = true;
    musicMaxVol_->setText(QString::number(env_.maxVolumes.MusicMaxVol));
    micMaxVol_->setText(QString::number(env_.maxVolumes.MicMaxVol));
    fillingMaxVolumes_ = false;
}

// A value from 0 to 60 is taken at once and shown on the main page; anything else is left
// in the field and ignored. Nothing is flagged for sending: the values reach the device
// with the next slot write or an edit on the main page.
void TForm11::MaxVolEdited(QLineEdit& edit, uint8_t MaxVolumes::*value) {
    if (fillingMaxVolumes_) return;
    const std::optional<uint8_t> v = MaxVolumeFromText(edit.text());
    if (!v) return;
    env_.maxVolumes.*value = *v;
    if (env_.maxVolumesEdited) env_.maxVolumesEdited();
}

// --- Batches ---------------------------------------------------------------------------

void TForm11::SetProgress(int value, std::string_view what) {
    if (value == kProgressIdle) {
        progress_->setTextVisible(false);
    } else if (!what.empty()) {
        SayProgress(value, what);
    }
    progress_->setValue(value);
    progress_->repaint();
}

void TForm11::SayProgress(int entry, std::string_view what) {
    progress_->setFormat(Utf8Text(what).arg(entry + 1).arg(static_cast<int>(kGroupSize)));
    progress_->setTextVisible(true);
    progress_->repaint();
}

void TForm11::SetBatchRunning(bool running) {
    batchRunning_ = running;
    for (QPushButton* b : buttons_) b->setEnabled(!running);
    list_->setEnabled(!running);
    musicMaxVol_->setEnabled(!running);
    micMaxVol_->setEnabled(!running);
}

void TForm11::closeEvent(QCloseEvent* event) {
    if (batchRunning_) return event->ignore();
    QDialog::closeEvent(event);
}

void TForm11::reject() {
    if (!batchRunning_) QDialog::reject();
}

void TForm11::DownloadAllClick() {
    if (batchRunning_) return;
    if (!env_.device.connected()) return Message(text::kNoDeviceConnecting);
    SetBatchRunning(true);
    DownloadAll();
    SetBatchRunning(false);
}

// Every file of the group goes into its slot; empty entries leave their slots alone. A
// slot that was not written is named in the closing message instead of "Download Done!".
void TForm11::DownloadAll() {
    WaitCursor cursor;
    const GroupEntries group = entries_;  // the table cannot change under the batch
    const std::vector<SlotFailure> failures =
        kdsp::DownloadAll(
            env_.device, group, [this](int entry) { SetProgress(entry); },
            [this](int entry) { SayProgress(entry, text::kWritingSlot); });
    cursor.Restore();
    Message(BatchMessage(failures, text::kDownloadDone, text::kDownloadIncomplete));
    SetProgress(kProgressIdle);
}

void TForm11::UploadAllClick() {
    if (batchRunning_) return;
    const std::optional<QString> folder = env_.dialogs.chooseFolder(text::kFolderTitle);
    if (!folder || folder->isEmpty()) return;
    if (!env_.device.connected()) return Message(msg::kNoConnectingDevice);

    SetBatchRunning(true);
    WaitCursor cursor;
    // Each slot is read into the live image (which reloads every page) and saved from there,
    // so the live image holds the DISCO slot afterwards.
    const UploadResult result =
        kdsp::UploadAll(env_.device, ToFsPath(*folder),
                        [this](int entry) { SetProgress(entry, text::kReadingSlot); });
    // The group names only the files that were written; it replaces the table when at
    // least one slot arrived, so a batch that got nothing keeps the user's group.
    if (result.anySaved) {
        entries_ = result.saved;
        RebuildList();
        if (result.groupError.empty()) RememberGroup(GroupEntryText(result.groupFile));
    }
    cursor.Restore();
    if (!result.groupError.empty()) Message(result.groupError);
    Message(BatchMessage(result.failures, text::kFinish, text::kUploadIncomplete));
    SetProgress(kProgressIdle);
    SetBatchRunning(false);
}

}  // namespace kdsp
