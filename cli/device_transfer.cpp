/*
 * Reads one slot into a preset file, or writes a preset file into one slot. Both commands check
 * the slot and the file side before they build a DeviceSession, so a bad argument never reaches
 * the device. After Connect, the session's live image carries the data between file and link, and
 * Close ends a successful run. A failed transfer throws before Close and leaves the release to the
 * session's destructor.
 */
#include "cli/device_transfer.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/link_messages.h"
#include "cli/device_commands.h"
#include "cli/device_session.h"
#include "cli/preset_io.h"
#include "protocol/command_codes.h"

namespace kdsp::cli {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kReadableSlots =
    "give 0 to 9, current, startup, karaoke, disco or factory";
constexpr std::string_view kWritableSlots =
    "give 0 to 8, current, startup, karaoke or disco; the factory preset (9) is read only";
constexpr std::string_view kTransferFailed = "transfer failed";

struct ReadArgs {
    std::string slot;
    std::string file;
};

struct WriteArgs {
    std::string file;
    std::string slot;
    VolumeOverrides volumes;
};

void RunRead(const GlobalOptions& options, const ReadArgs& args) {
    const uint8_t slot = ReadableSlotArg(args.slot);
    RequireFolderFor(args.file);
    DeviceSession session(options);
    DeviceLink& link = session.Connect();
    const TransferResult result = link.ReadSlotAndWait(slot, ReadModeFor(slot));
    if (!result.ok()) {
        throw CliError(kExitDeviceFailed, TransferErrorText(session, slot, result));
    }
    // Reached only after a good read, so a failed transfer leaves an existing file as it was.
    // Saving before Close also means the preset is kept when Close throws.
    SaveImage(args.file, session.live());
    session.Close();
}

void RunWrite(const GlobalOptions& options, const WriteArgs& args) {
    const uint8_t slot = WritableSlotArg(args.slot);
    const PresetFile preset = LoadPreset(args.file);
    DeviceSession session(options);
    DeviceLink& link = session.Connect();
    args.volumes.ApplyTo(session);
    // The link was built over the live image, so the preset has to be placed there before
    // WriteSlot.
    session.live() = preset.image;
    if (!link.WriteSlot(slot)) {
        throw CliError(kExitDeviceFailed, TransferErrorText(session, slot, link.LastTransfer()));
    }
    session.Close();
}

}  // namespace

uint8_t ReadModeFor(uint8_t slot) {
    return slot == kSlotCurrent ? kReadModeSync : kReadModeUser;
}

uint8_t ReadableSlotArg(const std::string& text) {
    const auto slot = ParseSlot(text);
    if (!slot)
        throw CliError(kExitBadInput, "bad slot '" + text + "': " + std::string(kReadableSlots));
    return *slot;
}

uint8_t WritableSlotArg(const std::string& text) {
    const auto slot = ParseSlot(text);
    // ParseSlot also accepts slots that can only be read: "factory" parses, then fails
    // IsWritableSlot and gets the same message as an unknown word.
    if (!slot || !IsWritableSlot(*slot)) {
        throw CliError(kExitBadInput, "bad slot '" + text + "': " + std::string(kWritableSlots));
    }
    return *slot;
}

void RequireFolderFor(const fs::path& file) {
    if (IsStandardStream(file)) return;
    // A bare name such as "a.aex" has an empty parent path, which is_directory would reject, so
    // the current folder is tested instead.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    // With the error code overload, a folder that cannot be examined counts as missing and gives
    // this CliError instead of a filesystem exception.
    if (!fs::is_directory(folder, ec)) {
        throw CliError(kExitBadInput, std::string(kCantWritePrefix) + file.string() +
                                          ": no folder " + folder.string());
    }
}

std::string TransferErrorText(DeviceSession& session, uint8_t slot, const TransferResult& result) {
    std::string message = LinkMessage(result);
    if (message.empty()) {
        // Taking the messages empties the session's list, so call this once per failure: a second
        // call could find only the general text.
        const std::vector<std::string> shown = session.TakeMessages();
        message = shown.empty() ? std::string(kTransferFailed) : shown.back();
    }
    return session.deviceName() + ": " + SlotName(slot) + ": " + message;
}

void AddReadCommand(CLI::App& app, const GlobalOptions& options) {
    auto args = std::make_shared<ReadArgs>();
    CLI::App* cmd = app.add_subcommand("read", "Read a slot of the processor into a preset file");
    cmd->add_option("SLOT", args->slot, "0 to 9, current, startup, karaoke, disco or factory")
        ->required();
    cmd->add_option("FILE", args->file, "Preset file (*.aex) to write; - writes standard output")
        ->required();
    // The options point into args and the callback runs after this function has returned, so the
    // captured shared_ptr is what keeps the fields alive.
    cmd->callback([&options, args] { RunRead(options, *args); });
}

void AddWriteCommand(CLI::App& app, const GlobalOptions& options) {
    auto args = std::make_shared<WriteArgs>();
    CLI::App* cmd = app.add_subcommand("write", "Write a preset file into a slot of the processor");
    cmd->add_option("FILE", args->file, "Preset file (*.aex); - reads standard input")->required();
    cmd->add_option("SLOT", args->slot, "0 to 8, current, startup, karaoke or disco")->required();
    args->volumes.AddTo(*cmd);
    cmd->callback([&options, args] { RunWrite(options, *args); });
}

}  // namespace kdsp::cli
