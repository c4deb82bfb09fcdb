// The editor's message boxes: Qt message boxes with the system's fixed texts.
#pragma once

#include "app/prompter.h"

class QWidget;

namespace kdsp {

inline constexpr std::string_view kMessageCaption = "KDSP Editor";

class MessageBoxPrompter final : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void showMessage(std::string_view text) override;
    bool askYesNo(std::string_view caption, std::string_view text) override;
    Answer askYesNoCancel(std::string_view caption, std::string_view text) override;
    bool askApply(std::string_view caption, std::string_view text) override;

  private:
    QWidget* parent_;
};

}  // namespace kdsp
