// The list of differences between the live image and the device's current settings, behind
// a seam: the editor shows a dialog with "Send mine" and "Take the device's", tests answer.
#pragma once

#include <QStringList>

class QWidget;

namespace kdsp {

inline constexpr char kCompareCaption[] = "Compare with device";
inline constexpr char kSendMine[] = "Send mine";
inline constexpr char kTakeDevices[] = "Take the device's";
inline constexpr char kNoDifference[] = "The device holds the same settings.";

enum class CompareChoice { Close, SendMine, TakeDevices };

class CompareView {
  public:
    virtual ~CompareView() = default;
    // lines: one per differing field, "name: mine -> device's"; returns when closed.
    virtual CompareChoice show(const QStringList& lines) = 0;
};

class QtCompareView final : public CompareView {
  public:
    explicit QtCompareView(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    CompareChoice show(const QStringList& lines) override;

  private:
    QWidget* parent_;
};

}  // namespace kdsp
