// Two settings to compare by ear, A and B: "Store as A" and "Store as B" keep the live image
// on a side, the toggle puts the other side in place, sending only the fields that differ.
// While comparing, edits belong to the side that is showing: the toggle keeps the live image
// on that side before it switches. Both sides are kept as preset files beside the
// configuration file, so they survive a restart.
#pragma once

#include <QString>
#include <optional>

#include "core/parameter_image.h"

namespace kdsp {

class EditHistory;
class Prompter;

enum class AbSide { A, B };

class AbCompare {
  public:
    // folder: where the two files live (empty: nowhere, nothing survives).
    AbCompare(ParameterImage& live, EditHistory& history, QString folder = {});

    void setFolder(QString folder);
    // Reads the two sides kept in the folder; a missing or unreadable file leaves its side
    // empty.
    void loadKept();

    void store(AbSide side);
    // Switches to the other side; false (and nothing changes) unless both sides are stored.
    bool toggle();
    bool stored(AbSide side) const { return side == AbSide::A ? a_.has_value() : b_.has_value(); }
    std::optional<AbSide> showing() const { return showing_; }
    // Keeps the live image on the side showing and writes both files (at quit).
    void keep();

    const std::optional<ParameterImage>& image(AbSide side) const {
        return side == AbSide::A ? a_ : b_;
    }

  private:
    std::optional<ParameterImage>& slot(AbSide side) { return side == AbSide::A ? a_ : b_; }
    QString filePath(AbSide side) const;
    void writeKept() const;

    ParameterImage& live_;
    EditHistory& history_;
    QString folder_;
    std::optional<ParameterImage> a_, b_;
    std::optional<AbSide> showing_;
};

}  // namespace kdsp
