// The editor as the tests drive it: the shared state, every window, and a virtual processor
// behind the device link, offscreen. Message boxes and file dialogs answer from the test.
#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor_context.h"
#include "app/file_dialogs.h"
#include "app/prompter.h"
#include "device/sim_faults.h"
#include "editor/editor_program.h"
#include "ui/pages/main_page.h"
#include "ui/pages/module_pages.h"
#include "ui/system/system_panel.h"

namespace kdsp {
class DeviceLink;
class SkinPictures;
class VirtualBus;
}  // namespace kdsp

namespace kdsp::test {

QApplication& App();
bool PumpUntil(const std::function<bool()>& done, int ms = 3000);
void PumpFor(int ms);

struct RecordingPrompter final : Prompter {
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = false;
    std::function<void(std::string_view)> onMessage;  // runs inside the box

    void showMessage(std::string_view text) override {
        messages.emplace_back(text);
        if (onMessage) onMessage(text);
    }
    bool askYesNo(std::string_view, std::string_view text) override {
        questions.emplace_back(text);
        return answer;
    }
    // Yes/No/Cancel questions: answered by threeWay when set, else as Yes/No.
    std::optional<Answer> threeWay;
    Answer askYesNoCancel(std::string_view caption, std::string_view text) override {
        if (!threeWay) return Prompter::askYesNoCancel(caption, text);
        questions.emplace_back(text);
        return *threeWay;
    }
};

struct AnsweringDialogs final : FileDialogs {
    std::optional<QString> openAnswer, saveAnswer, folderAnswer;
    std::vector<std::string> asked;  // filters, or the folder title

    std::optional<QString> openFile(std::string_view filter) override {
        asked.emplace_back(filter);
        return openAnswer;
    }
    std::optional<QString> saveFile(std::string_view filter, std::string_view ext) override {
        asked.emplace_back(filter);
        if (!saveAnswer) return std::nullopt;
        return WithDefaultExtension(*saveAnswer, ext);
    }
    std::optional<QString> chooseFolder(std::string_view title) override {
        asked.emplace_back(title);
        return folderAnswer;
    }
};

class EditorRig {
  public:
    // The editor as start-up builds it, with a processor plugged in (found, not greeted yet:
    // call Connect) or none at all. The transmit timer is stopped: the test ticks.
    explicit EditorRig(SimFaults faults = {}, bool withProcessor = true, int logo = 0);
    ~EditorRig();

    // Finds the processor, greets it (the sync question is answered No) and waits for its
    // version reply; afterwards SentCodes() starts empty.
    void Connect();
    // One scheduler tick, then waits until the processor has received what it sent.
    void Tick();
    // Ticks until nothing more is sent.
    void Drain();
    // Parameter commands the processor received since Connect.
    std::vector<uint8_t> SentCodes() const;

    TForm1& main();
    TForm11& panel();
    ModulePageFrame& module(Page form);
    QString Path(const QString& name) const { return dir.filePath(name); }

    int appReady = (App(), 0);  // the application object comes before any Qt state
    RecordingPrompter prompter;
    AnsweringDialogs dialogs;
    QTemporaryDir dir;
    EditorProgram program;
    EditorContext& context;
    VirtualBus* bus = nullptr;
    DeviceLink* link = nullptr;

  private:
    std::size_t receivedBefore_ = 0;
};

// A press and release at a point of a page, as the mouse would make them.
void Click(PageFrame& page, int x, int y);

}  // namespace kdsp::test
