/*
 * Runs slot transfers one after another through a SlotBatchPort and collects failures instead of
 * stopping at the first. UploadAll has the port read a slot into the live image and save it before
 * the next read replaces it, then writes the group file from the saved names. DownloadAll walks a
 * group's entries and writes the non-empty ones, with the entry index serving as slot number.
 */
#include "device/slot_batch.h"

#include <algorithm>

namespace kdsp {

namespace {

SlotProblem ProblemOf(SlotWriteOutcome outcome) {
    switch (outcome) {
        case SlotWriteOutcome::FileRejected:
            return SlotProblem::FileRejected;
        case SlotWriteOutcome::DeviceLost:
            return SlotProblem::DeviceLost;
        case SlotWriteOutcome::Written:
        case SlotWriteOutcome::WriteFailed:
            break;
    }
    return SlotProblem::WriteFailed;
}

void Tell(const BatchProgress& progress, std::size_t entry) {
    if (progress) progress(static_cast<int>(entry));
}

}  // namespace

std::string GroupEntryText(const std::filesystem::path& file) {
    std::filesystem::path native = file;
    const std::u8string text = native.make_preferred().u8string();
    // u8string yields char8_t, so the units are copied one by one into a plain string, still
    // UTF-8.
    return std::string(text.begin(), text.end());
}

UploadResult UploadAll(SlotBatchPort& port, const std::filesystem::path& folder,
                       const BatchProgress& progress) {
    UploadResult result;
    for (std::size_t i = 0; i < result.saved.size(); ++i) {
        Tell(progress, i);
        const auto slot = static_cast<uint8_t>(i);
        if (!port.connected()) {
            result.failures.push_back({i, SlotProblem::DeviceLost});
            continue;
        }
        if (!port.readSlot(slot)) {
            // The connection is asked again after the failed read, to tell a processor that went
            // away during it from one whose image was bad.
            result.failures.push_back(
                {i, port.connected() ? SlotProblem::ReadFailed : SlotProblem::DeviceLost});
            continue;
        }
        const std::filesystem::path file = UploadFilePath(folder, static_cast<int>(i));
        if (!port.saveSlot(slot, file)) {
            result.failures.push_back({i, SlotProblem::SaveFailed});
            continue;
        }
        // A failed slot keeps its empty entry: if slot 1 fails, slot 2 still sits at index 2, and
        // DownloadAll later skips index 1.
        result.saved[i] = GroupEntryText(file);
    }
    result.anySaved = std::any_of(result.saved.begin(), result.saved.end(),
                                  [](const std::string& f) { return !f.empty(); });
    if (result.anySaved) {
        result.groupFile = UploadGroupPath(folder);
        // A link planted at the fixed name is replaced, never written through.
        result.groupError = WriteGroupFile(result.groupFile, result.saved, SymbolicLinks::Replace);
    }
    return result;
}

std::vector<SlotFailure> DownloadAll(SlotBatchPort& port, const GroupEntries& group,
                                     const BatchProgress& progress,
                                     const BatchProgress& starting) {
    std::vector<SlotFailure> failures;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i].empty()) continue;
        if (!port.connected()) {
            failures.push_back({i, SlotProblem::DeviceLost});
            continue;
        }
        Tell(starting, i);
        const SlotWriteOutcome outcome = port.writeEntryToSlot(group[i], static_cast<uint8_t>(i));
        if (outcome != SlotWriteOutcome::Written) failures.push_back({i, ProblemOf(outcome)});
        // Told whatever the outcome, so a failed write still advances the display; empty entries
        // and slots skipped for a lost device are not told.
        Tell(progress, i);
    }
    return failures;
}

}  // namespace kdsp
