// The fixed texts of the System panel: captions, dialog filters and messages.
#pragma once

#include <string_view>

namespace kdsp::system_text {

inline constexpr std::string_view kCaption = "System Control";
inline constexpr std::string_view kOpenConfig = "Open Config";
inline constexpr std::string_view kSaveConfig = "Save Config";
inline constexpr std::string_view kModify = "Modify";
inline constexpr std::string_view kDelete = "Delete";
inline constexpr std::string_view kDownloadAll = "Download All To Device";
inline constexpr std::string_view kUploadAll = "Upload All From Device";
inline constexpr std::string_view kMusicMaxVol = "Music Max Vol";
inline constexpr std::string_view kMicMaxVol = "Mic Max Vol";
inline constexpr std::string_view kGroupColumn = "Group NO.";
inline constexpr std::string_view kFileColumn = "Setting File";

// Dialogs.
inline constexpr std::string_view kGroupOpenFilter = "Audio Config(*.set)|*.set|All Files(*.*)|*.*";
inline constexpr std::string_view kGroupSaveFilter = "Audio Setting(*.set)|*.set";
inline constexpr std::string_view kGroupExtension = "set";
inline constexpr std::string_view kFolderTitle = "Please select a foler to save all setting";

// The progress bar during a batch: the slot's place among the nine, then the nine.
inline constexpr std::string_view kReadingSlot = "Reading slot %1 of %2";
inline constexpr std::string_view kWritingSlot = "Writing slot %1 of %2";

// Messages.
inline constexpr std::string_view kSelectItem = "Please select one item to modify!";
inline constexpr std::string_view kNoDeviceConnecting = "No device connecting!";
inline constexpr std::string_view kDownloadDone = "Download Done!";
inline constexpr std::string_view kFinish = "Finish!";
// A batch that did not reach every slot says which ones, one line per slot.
inline constexpr std::string_view kDownloadIncomplete = "Download incomplete! Slots not written:";
inline constexpr std::string_view kUploadIncomplete = "Upload incomplete! Slots not saved:";

// Why a slot of a batch was left out.
inline constexpr std::string_view kReasonDeviceLost = "device disconnected";
inline constexpr std::string_view kReasonFileRejected = "file not readable";
inline constexpr std::string_view kReasonWriteFailed = "write to device failed";
inline constexpr std::string_view kReasonReadFailed = "read from device failed";
inline constexpr std::string_view kReasonSaveFailed = "file not written";

}  // namespace kdsp::system_text
