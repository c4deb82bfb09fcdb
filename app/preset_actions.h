// The preset operations of the menu and the system panel: preset files in and out of the
// live image, and the device slots.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/parameter_image.h"

namespace kdsp {

class EditorContext;

inline constexpr std::string_view kTransferCaption = "Sync";
inline constexpr std::string_view kTransferQuestion = "Transfer data to device?";
inline constexpr std::string_view kSaveChangesCaption = "KDSP Editor";
inline constexpr std::string_view kSaveChangesQuestion = "Save changes to %1?";

class PresetActions {
  public:
    explicit PresetActions(EditorContext& context) : context_(context) {}

    // Reads a preset file into the live image and reloads every page; with askTransfer, then
    // offers to send it to the device as its current settings. A file that cannot be read
    // or is refused leaves the image as it was and has told the user why (a file of another
    // payload kind says nothing). True when the image was replaced.
    bool LoadPresetFile(const QString& file, bool askTransfer);
    // Open dialog, then LoadPresetFile(name, true).
    void LoadPresetFileAsk();
    // Save dialog, then WritePresetFile with the live image.
    void SavePresetFile();
    // Writes any image as a preset file; a file that cannot be written is reported, and any
    // file it would have replaced is left untouched. True when written.
    bool WritePresetFile(const QString& file, const ParameterImage& image);
    // Loads a preset file and writes it into a device slot without asking. Nothing is written
    // when the file could not be loaded. True when the device stored it.
    bool WriteFileToSlot(const QString& file, uint8_t slot);

    // The device entries of the menu: store the live image into a slot, read a slot into it.
    void SaveToDevice(uint8_t slot);
    void LoadFromDevice(uint8_t slot);
    // The link's answer to a slot read: a read the menu asked for names the preset.
    void SlotReadFinished(bool ok);

    // A preset file named outside the menu (the command line, a file dropped on a page):
    // as Load From File, after the question about unsaved changes.
    bool OpenPresetFile(const QString& file);
    // Before the live image is replaced or the editor quits: when it holds changes to a
    // preset, asks "Save changes to <name>?" and saves on Yes. False for Cancel (or a save
    // that failed): the caller stops.
    bool ConfirmDiscard();
    // Before quitting: ConfirmDiscard, and A and B kept for the next run.
    bool ConfirmQuit();

    // "Compare with device…": reads the device's current settings beside the live image
    // (which stays as it is), lists the fields that differ and, as the user picks, sends the
    // live values or takes the device's.
    void CompareWithDevice();

  private:
    bool SaveChanges();

    EditorContext& context_;
    std::optional<uint8_t> menuRead_;  // the slot a read from the menu is waiting for
    bool comparing_ = false;
};

}  // namespace kdsp
