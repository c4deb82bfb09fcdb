// read-all and write-all: the system panel's Upload All and Download All.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/device_commands.h"
#include "cli/device_session.h"
#include "cli/device_transfer.h"
#include "cli/preset_io.h"
#include "files/group_file.h"
#include "protocol/command_codes.h"

namespace kdsp::cli {
namespace fs = std::filesystem;

namespace {

struct ReadAllArgs {
    std::string folder;
};

struct WriteAllArgs {
    std::string group;
    VolumeOverrides volumes;
};

void Report(const std::string& message) {
    std::cerr << ErrorLine(message) << '\n';
}

void RunReadAll(const GlobalOptions& options, const ReadAllArgs& args) {
    std::error_code ec;
    if (!fs::is_directory(args.folder, ec)) {
        throw CliError(kExitBadInput, args.folder + ": not a folder");
    }
    // The group names its files by full path, as the editor's groups do.
    const fs::path folder = fs::absolute(args.folder, ec).lexically_normal();
    DeviceSession session(options);
    DeviceLink& link = session.Connect();
    GroupEntries entries;
    bool failed = false;
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        const auto deviceSlot = static_cast<uint8_t>(slot);
        const TransferResult result = link.ReadSlotAndWait(deviceSlot, kReadModeUser);
        if (!result.ok()) {
            // Not saved: a failed read leaves the default image, which is no slot's content.
            Report(TransferErrorText(session, deviceSlot, result));
            failed = true;
            continue;
        }
        const fs::path file = UploadFilePath(folder, slot);
        try {
            SaveImage(file, session.live());
        } catch (const CliError& e) {
            Report(e.what());
            failed = true;
            continue;
        }
        entries[static_cast<std::size_t>(slot)] = file.string();
        std::cout << SlotName(deviceSlot) << " -> " << file.string() << '\n';
    }
    const fs::path group = UploadGroupPath(folder);
    const bool anySaved = std::any_of(entries.begin(), entries.end(),
                                      [](const std::string& file) { return !file.empty(); });
    // As in the editor, an upload that saved nothing keeps the group file that is there.
    if (!anySaved) {
        Report(group.string() + ": no slot was saved, the group file is left as it was");
        failed = true;
    } else if (const std::string error = WriteGroupFile(group, entries); !error.empty()) {
        Report(error);
        failed = true;
    } else {
        std::cout << "group -> " << group.string() << '\n';
    }
    if (failed) throw CliError(kExitDeviceFailed, {});
}

void RunWriteAll(const GlobalOptions& options, const WriteAllArgs& args) {
    const auto entries = ReadGroupFile(args.group);
    if (!entries) throw CliError(kExitBadInput, std::string(kCantReadPrefix) + args.group);

    // Every file is checked before the device is touched; a bad one costs only its slot.
    bool badFile = false;
    std::vector<std::pair<uint8_t, ParameterImage>> presets;
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        const std::string& entry = (*entries)[static_cast<std::size_t>(slot)];
        if (entry.empty()) continue;
        try {
            presets.emplace_back(static_cast<uint8_t>(slot),
                                 LoadPreset(GroupEntryPath(args.group, entry)).image);
        } catch (const CliError& e) {
            Report(SlotName(static_cast<uint8_t>(slot)) + ": " + e.what());
            badFile = true;
        }
    }
    if (presets.empty()) {
        if (badFile) throw CliError(kExitBadInput, {});
        std::cout << args.group << ": no entries, nothing written\n";
        return;
    }

    DeviceSession session(options);
    DeviceLink& link = session.Connect();
    args.volumes.ApplyTo(session);
    bool deviceFailed = false;
    for (const auto& [slot, image] : presets) {
        session.live() = image;
        if (link.WriteSlot(slot)) {
            std::cout << SlotName(slot) << " <- "
                      << GroupEntryPath(args.group, (*entries)[slot]).string() << '\n';
        } else {
            Report(TransferErrorText(session, slot, link.LastTransfer()));
            deviceFailed = true;
        }
    }
    if (deviceFailed) throw CliError(kExitDeviceFailed, {});
    if (badFile) throw CliError(kExitBadInput, {});
}

}  // namespace

void AddReadAllCommand(CLI::App& app, const GlobalOptions& options) {
    auto args = std::make_shared<ReadAllArgs>();
    CLI::App* cmd = app.add_subcommand(
        "read-all", "Read slots 0 to 8 into FOLDER (Default.aex ... Disco.aex) and Upload.set");
    cmd->add_option("FOLDER", args->folder, "Existing folder for the nine preset files")
        ->required();
    cmd->callback([&options, args] { RunReadAll(options, *args); });
}

void AddWriteAllCommand(CLI::App& app, const GlobalOptions& options) {
    auto args = std::make_shared<WriteAllArgs>();
    CLI::App* cmd =
        app.add_subcommand("write-all", "Write every preset file of a group (*.set) into its slot");
    cmd->add_option("GROUP", args->group, "Group file (*.set): keys file0 to file8 of [GroupSet]")
        ->required();
    args->volumes.AddTo(*cmd);
    cmd->callback([&options, args] { RunWriteAll(options, *args); });
}

}  // namespace kdsp::cli
