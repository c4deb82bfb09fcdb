// read-all and write-all: the system panel's Upload All and Download All.
#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/link_messages.h"
#include "cli/device_commands.h"
#include "cli/device_session.h"
#include "cli/device_transfer.h"
#include "cli/preset_io.h"
#include "cli/progress.h"
#include "device/slot_batch.h"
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

Progress::Mode ProgressMode(const GlobalOptions& options) {
    return Progress::ModeFor(options.quiet, Progress::StandardOutputIsTerminal());
}

std::string CantReadGroup(const std::string& name) {
    return std::string(kCantReadPrefix) + name;
}

void Report(const std::string& message) {
    std::cerr << ErrorLine(message) << '\n';
}

// The batches' device side over the session's link. A failure's text is kept by slot for
// the report, since the link's own message is gone once the next slot starts.
class SessionSlots final : public SlotBatchPort {
  public:
    // images: the presets of a write, by slot, read before the device was touched.
    SessionSlots(DeviceSession& session, Progress& progress,
                 std::map<uint8_t, ParameterImage> images = {})
        : session_(session), progress_(progress), images_(std::move(images)) {}

    bool connected() const override { return session_.link().IsConnected(); }
    bool readSlot(uint8_t slot) override {
        progress_.Start(++step_, "reading " + SlotName(slot));
        const TransferResult result = session_.link().ReadSlotAndWait(slot, kReadModeUser);
        if (!result.ok()) Keep(slot, TransferErrorText(session_, slot, result));
        return result.ok();
    }
    bool saveSlot(uint8_t slot, const fs::path& file) override {
        try {
            // A link planted at one of the fixed names is replaced, never written through.
            SaveImage(file, session_.live(), SymbolicLinks::Replace);
        } catch (const CliError& e) {
            Keep(slot, e.what());
            return false;
        }
        progress_.Done(SlotName(slot) + " -> " + file.string());
        return true;
    }
    // An entry with a bad file is not in the batch's group, so every entry has its image.
    SlotWriteOutcome writeEntryToSlot(const std::string& entry, uint8_t slot) override {
        session_.live() = images_.at(slot);
        progress_.Start(++step_, "writing " + SlotName(slot));
        if (session_.link().WriteSlot(slot)) {
            progress_.Done(SlotName(slot) + " <- " + entry);
            return SlotWriteOutcome::Written;
        }
        Keep(slot, TransferErrorText(session_, slot, session_.link().LastTransfer()));
        return connected() ? SlotWriteOutcome::WriteFailed : SlotWriteOutcome::DeviceLost;
    }

    // One stderr line per slot left out, in slot order.
    void ReportFailures(const std::vector<SlotFailure>& failures) const {
        for (const SlotFailure& f : failures) {
            const auto slot = static_cast<uint8_t>(f.entry);
            const auto kept = messages_.find(slot);
            Report(kept != messages_.end() ? kept->second
                                           : session_.deviceName() + ": " + SlotName(slot) + ": " +
                                                 std::string(msg::kNoConnectingDevice));
        }
    }

  private:
    void Keep(uint8_t slot, std::string message) { messages_[slot] = std::move(message); }

    DeviceSession& session_;
    Progress& progress_;
    int step_ = 0;
    std::map<uint8_t, ParameterImage> images_;
    std::map<uint8_t, std::string> messages_;
};

void RunReadAll(const GlobalOptions& options, const ReadAllArgs& args) {
    std::error_code ec;
    if (!fs::is_directory(args.folder, ec)) {
        throw CliError(kExitBadInput, args.folder + ": not a folder");
    }
    // The group names its files by full path, as the editor's groups do.
    const fs::path folder = fs::absolute(args.folder, ec).lexically_normal();
    DeviceSession session(options);
    session.Connect();
    std::optional<Progress> progress(std::in_place, std::cout, ProgressMode(options),
                                     kGroupEntryCount);
    SessionSlots port(session, *progress);
    const UploadResult result = UploadAll(port, folder);
    progress.reset();  // its line goes before the report
    port.ReportFailures(result.failures);
    bool failed = !result.failures.empty();
    if (!result.anySaved) {
        Report(UploadGroupPath(folder).string() +
               ": no slot was saved, the group file is left as it was");
        failed = true;
    } else if (!result.groupError.empty()) {
        Report(result.groupError);
        failed = true;
    } else {
        if (!options.quiet) std::cout << "group -> " << result.groupFile.string() << '\n';
    }
    if (failed) throw CliError(kExitDeviceFailed, {});
    session.Close();
}

// The group file, or with "-" the group read from standard input (its relative entries then
// name files in the current folder).
GroupEntries ReadGroup(const std::string& group) {
    if (IsStandardStream(group)) {
        const std::string text{std::istreambuf_iterator<char>(std::cin),
                               std::istreambuf_iterator<char>()};
        if (std::cin.bad()) throw CliError(kExitBadInput, CantReadGroup(FileName(group)));
        return GroupEntriesOfText(text);
    }
    const auto entries = ReadGroupFile(group);
    if (!entries) throw CliError(kExitBadInput, CantReadGroup(group));
    return *entries;
}

void RunWriteAll(const GlobalOptions& options, const WriteAllArgs& args) {
    const GroupEntries entries = ReadGroup(args.group);

    // Every file is checked before the device is touched; a bad one costs only its slot.
    bool badFile = false;
    std::map<uint8_t, ParameterImage> images;
    GroupEntries group;
    for (int slot = 0; slot < kGroupEntryCount; ++slot) {
        const auto entry = static_cast<std::size_t>(slot);
        if (entries[entry].empty()) continue;
        const fs::path file = GroupEntryPath(args.group, entries[entry]);
        try {
            images.emplace(static_cast<uint8_t>(slot), LoadPreset(file).image);
            group[entry] = file.string();
        } catch (const CliError& e) {
            Report(SlotName(static_cast<uint8_t>(slot)) + ": " + e.what());
            badFile = true;
        }
    }
    if (images.empty()) {
        if (badFile) throw CliError(kExitBadInput, {});
        std::cout << args.group << ": no entries, nothing written\n";
        return;
    }

    DeviceSession session(options);
    session.Connect();
    args.volumes.ApplyTo(session);
    std::optional<Progress> progress(std::in_place, std::cout, ProgressMode(options),
                                     static_cast<int>(images.size()));
    SessionSlots port(session, *progress, std::move(images));
    const std::vector<SlotFailure> failures = DownloadAll(port, group);
    progress.reset();  // its line goes before the report
    port.ReportFailures(failures);
    if (!failures.empty()) throw CliError(kExitDeviceFailed, {});
    session.Close();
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
    cmd->add_option("GROUP", args->group,
                    "Group file (*.set): keys file0 to file8 of [GroupSet]; - reads standard input")
        ->required();
    args->volumes.AddTo(*cmd);
    cmd->callback([&options, args] { RunWriteAll(options, *args); });
}

}  // namespace kdsp::cli
