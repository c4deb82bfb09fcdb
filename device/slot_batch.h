#pragma once
// The two batches over the nine writable slots of a preset group, shared by the editor's
// System panel and kdsp: Upload All reads every slot into a folder and names the files in a
// group file; Download All writes every file of a group into its slot.
//
// The policy: the connection is checked before each slot, so a processor that went away
// costs the remaining slots without a transfer being tried on it; a slot whose read fails
// writes no file (the live image then holds no slot's content); the group file is written
// only when at least one slot was saved, so a batch that got nothing keeps the group that
// is there; an empty entry leaves its slot alone.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/group_file.h"

namespace kdsp {

enum class SlotProblem {
    DeviceLost,    // the processor went away before or during the slot
    FileRejected,  // the preset file could not be read or is not a preset
    WriteFailed,   // the device did not take the image
    ReadFailed,    // the slot's image did not arrive complete and valid
    SaveFailed,    // the preset file could not be written
};

struct SlotFailure {
    std::size_t entry;  // entry i of the group is device slot i
    SlotProblem problem;
    bool operator==(const SlotFailure&) const = default;
};

enum class SlotWriteOutcome {
    Written,
    FileRejected,  // the file could not be read or is rejected; the slot was left alone
    WriteFailed,   // the device did not take the image
    DeviceLost,
};

// What the batches need from the device and the preset files. A failure has already been
// told to the user (or kept for the report) by the implementation.
class SlotBatchPort {
  public:
    virtual ~SlotBatchPort() = default;
    virtual bool connected() const = 0;
    // Reads a slot into the live image and waits for the end of the read, within a time
    // limit. True when the live image now holds the slot's complete, valid image.
    virtual bool readSlot(uint8_t slot) = 0;
    // Saves the live image, just read from the slot, as a preset file.
    virtual bool saveSlot(uint8_t slot, const std::filesystem::path& file) = 0;
    // Writes the preset file a group entry names (UTF-8 text) into a slot, waiting for the
    // device.
    virtual SlotWriteOutcome writeEntryToSlot(const std::string& entry, uint8_t slot) = 0;
};

// Told the entry number at the batch's steps (see UploadAll and DownloadAll).
using BatchProgress = std::function<void(int)>;

struct UploadResult {
    std::vector<SlotFailure> failures;
    GroupEntries saved;  // the files written, by entry; empty where the slot was not saved
    bool anySaved = false;
    std::filesystem::path groupFile;  // written only when anySaved
    std::string groupError;           // why the group file could not be written
};

// Reads the nine slots into the folder's Default.aex ... Disco.aex and names the files saved
// in its Upload.set. Progress is told before each slot.
UploadResult UploadAll(SlotBatchPort& port, const std::filesystem::path& folder,
                       const BatchProgress& progress = {});

// Writes every non-empty entry into its slot. Progress is told after each such slot;
// `starting`, when given, as its write begins (for a display of the slot on its way).
std::vector<SlotFailure> DownloadAll(SlotBatchPort& port, const GroupEntries& group,
                                     const BatchProgress& progress = {},
                                     const BatchProgress& starting = {});

// A path as a group entry holds it: UTF-8, with the platform's separators.
std::string GroupEntryText(const std::filesystem::path& file);

}  // namespace kdsp
