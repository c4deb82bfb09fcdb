// Fakes for the application tests: a device port that records, a prompter and file dialogs
// that answer from prepared lists, and the one QApplication of the test program.
#pragma once

#include <QApplication>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/device_port.h"
#include "app/file_dialogs.h"
#include "app/prompter.h"
#include "protocol/command_codes.h"

namespace kdsp::test {

// Stands in for the device, the user and the file dialogs, so that the application tests need no
// hardware and nobody at the screen. A test sets public fields first; the fakes take their results
// from them and append what they are asked to vectors, which the test then compares. The fakes
// never clear these records, so a test interested in a later step empties them itself. App()
// returns the same application object on each call and has to come before anything that needs Qt's
// event loop.
QApplication& App();

struct RecordingPort final : DevicePort {
    // The defaults describe a connected device with an accepted version, no greeting due, and
    // transfers that succeed. A test changes only what it is about.
    bool isConnected = true;
    bool isSyncPending = false;
    bool isVersionOk = true;
    bool writeResult = true;
    bool readResult = true;
    bool transferBusy = false;
    std::vector<DeviceCommand> sent;
    struct Read {
        uint8_t slot, mode;
        // Lets the matchers compare whole records, as in ElementsAre(Read{9, 3}).
        bool operator==(const Read&) const = default;
    };
    std::vector<Read> reads;
    struct Write {
        uint8_t slot;
        bool checked;  // writeSlot (with the connection check) rather than writeLiveImage
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes;
    std::function<void(uint8_t)> onWrite;

    bool connected() const override { return isConnected; }
    bool syncPending() const override { return isSyncPending; }
    void clearSyncPending() override { isSyncPending = false; }
    void greet() override {
        // Cleared even without a connection, although send() then drops the greeting.
        clearSyncPending();
        send(DeviceCommand{
            code::kGreeting, DeviceCommand::Sender::Bytes, 1, {code::kGreetingValue}});
    }
    bool versionOk() const override { return isVersionOk; }
    void send(const DeviceCommand& command) override {
        // Without a connection the command leaves no trace, so an empty record can also mean that
        // it was sent to nobody.
        if (isConnected) sent.push_back(command);
    }
    // Only noted: no data comes back and no image changes.
    void requestSlotRead(uint8_t slot, uint8_t mode) override { reads.push_back({slot, mode}); }
    bool readSlotAndWait(uint8_t slot) override {
        // Shares the list with requestSlotRead, and the mode tells the two apart.
        reads.push_back({slot, kReadModeUser});
        return readResult;
    }
    bool writeSlot(uint8_t slot) override { return write(slot, true); }
    bool writeLiveImage(uint8_t slot) override { return write(slot, false); }
    bool transferRunning() const override { return transferBusy; }

    // The connection is not looked at here, whatever checked says. A test that wants a failed
    // write sets writeResult.
    bool write(uint8_t slot, bool checked) {
        // Recorded before onWrite runs, so the callback already finds its own entry, while the
        // caller has not yet had the result.
        writes.push_back({slot, checked});
        if (onWrite) onWrite(slot);
        return writeResult;
    }
    std::vector<uint8_t> codes() const {
        std::vector<uint8_t> out;
        for (const auto& c : sent) out.push_back(c.code);
        return out;
    }
};

struct ScriptedPrompter final : Prompter {
    std::vector<std::string> messages;
    struct Question {
        std::string caption, text;
        bool operator==(const Question&) const = default;
    };
    std::vector<Question> questions;
    std::deque<bool> answers;  // empty: answers No
    std::function<void()> whileAsking;
    std::function<void()> whileShowing;  // runs while the box is open, as its nested loop would

    void showMessage(std::string_view text) override {
        messages.emplace_back(text);
        if (whileShowing) whileShowing();
    }
    bool askYesNo(std::string_view caption, std::string_view text) override {
        // The question is noted and whileAsking runs before an answer is taken, so the callback
        // can still change answers, and a question asked from inside it gets the earlier answer.
        questions.push_back({std::string(caption), std::string(text)});
        if (whileAsking) whileAsking();
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct ScriptedDialogs final : FileDialogs {
    // An unset answer means that the user cancelled that dialog.
    std::optional<QString> openAnswer, saveAnswer, folderAnswer;
    std::vector<std::string> filters;
    std::optional<QString> openFile(std::string_view filter) override {
        filters.emplace_back(filter);
        return openAnswer;
    }
    std::optional<QString> saveFile(std::string_view filter, std::string_view ext) override {
        // Noted before the answer is looked at, so a cancelled dialog leaves its filter too.
        filters.emplace_back(filter);
        if (!saveAnswer) return std::nullopt;
        return WithDefaultExtension(*saveAnswer, ext);
    }
    std::optional<QString> chooseFolder(std::string_view) override { return folderAnswer; }
};

}  // namespace kdsp::test
