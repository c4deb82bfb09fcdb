// Open, save and folder dialogs behind a seam: the editor shows Qt's dialogs, tests answer
// with prepared names. A cancelled dialog gives an empty optional.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

class QWidget;

namespace kdsp {

// Filters are written as the dialogs of the original design list them,
// "Audio Setting(*.aex)|*.aex|All Files(*.*)|*.*": pairs of visible text and pattern.
inline constexpr std::string_view kPresetOpenFilter =
    "Audio Setting(*.aex)|*.aex|All Files(*.*)|*.*";
inline constexpr std::string_view kPresetSaveFilter = "Audio Setting(*.aex)|*.aex";
inline constexpr std::string_view kPresetExtension = "aex";

// Qt's filter syntax for such a pair list: the visible texts joined by ";;"
// ("Audio Setting(*.aex);;All Files(*.*)"). A visible text without a pattern in parentheses
// gets the pattern appended, so the dialog still filters by it.
QString ToQtFilter(std::string_view pairs);

// A typed name without an extension gets the default one; a name with any extension keeps it.
QString WithDefaultExtension(const QString& file, std::string_view extension);

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // filter in the pair form above
    virtual std::optional<QString> openFile(std::string_view filter) = 0;
    // The chosen name with the default extension appended when it was typed without one.
    virtual std::optional<QString> saveFile(std::string_view filter,
                                            std::string_view defaultExtension) = 0;
    virtual std::optional<QString> chooseFolder(std::string_view title) = 0;
};

// The platform's dialogs, parented to the given window (may be null).
class QtFileDialogs final : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    std::optional<QString> openFile(std::string_view filter) override;
    std::optional<QString> saveFile(std::string_view filter,
                                    std::string_view defaultExtension) override;
    std::optional<QString> chooseFolder(std::string_view title) override;

  private:
    QWidget* parent_;
};

}  // namespace kdsp
