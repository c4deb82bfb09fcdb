// The editor's seams answered without a person: no message is shown, every question is
// answered No and every file dialog is cancelled.
#pragma once

#include <optional>

#include "app/file_dialogs.h"
#include "app/prompter.h"

namespace kdsp::bench {

struct NoPrompter final : Prompter {
    void showMessage(std::string_view) override {}
    bool askYesNo(std::string_view, std::string_view) override { return false; }
};

struct NoDialogs final : FileDialogs {
    std::optional<QString> openFile(std::string_view) override { return std::nullopt; }
    std::optional<QString> saveFile(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(std::string_view) override { return std::nullopt; }
};

}  // namespace kdsp::bench
