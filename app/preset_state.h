// Which preset the live image came from and whether it still holds it: the file name after
// a preset file was loaded or saved, the slot after a slot was read or written. The title,
// the main page's caption and the "Save changes" question read it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/parameter_image.h"

namespace kdsp {

inline constexpr char kModifiedMark[] = "\u2022";  // •
inline constexpr char kEditorTitle[] = "KDSP Editor";

class PresetState {
  public:
    // A preset file, by its full path; the title shows its file name.
    void setFile(const QString& path, const ParameterImage& image);
    // A device slot (0..9).
    void setSlot(uint8_t slot, const ParameterImage& image);
    void clear();

    bool known() const { return !name_.isEmpty(); }
    // "live.aex", "Slot 3", "Start Up"; empty before any preset.
    const QString& name() const { return name_; }
    const std::optional<QString>& file() const { return file_; }
    const std::optional<uint8_t>& slot() const { return slot_; }
    // The live image differs from the preset's.
    bool modified(const ParameterImage& live) const { return known() && live != reference_; }

    // "live.aex •" ("live.aex" unmodified); empty before any preset.
    QString caption(const ParameterImage& live) const;
    // "live.aex • – KDSP Editor", or "KDSP Editor".
    QString windowTitle(const ParameterImage& live) const;

  private:
    QString name_;
    std::optional<QString> file_;
    std::optional<uint8_t> slot_;
    ParameterImage reference_;
};

}  // namespace kdsp
