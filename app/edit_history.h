// The undo history of the live image as the editor runs it: the image as it stood after the
// last finished gesture (the baseline), the gestures' ends that close a step, and undo and
// redo that write the bytes back and hand the written offsets on (the pages reload, the scan
// sends them).
//
// The pages report their gestures: a press opens one and its release closes it, so a whole
// fader or chart drag is one step; a typed entry or a button press is closed when its key or
// release has been handled; wheel turns and arrow keys on one control run together until
// they pause for kBurstPauseMs. Whatever the image holds beyond the baseline when a step is
// closed is that step, so every field is undone alike, whichever control changed it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/image_history.h"
#include "core/parameter_image.h"

namespace kdsp {

inline constexpr int kBurstPauseMs = 500;

class EditHistory : public QObject {
    Q_OBJECT
  public:
    explicit EditHistory(ParameterImage& image, QObject* parent = nullptr);

    // Runs after undo, redo or replace wrote bytes into the live image, with their offsets
    // and whether they are to be sent to the device.
    using Applied = std::function<void(const std::vector<std::size_t>& written, bool send)>;
    void setApplied(Applied applied) { applied_ = std::move(applied); }

    // Closes the step under way, named by what it changed ("Mic EQ band 3 gain").
    void closeStep();
    // Closes the step under way under a name of its own ("Load From File").
    void closeStepAs(std::string label);
    // A wheel turn or arrow key on one control: a turn on another control closes the step
    // of the one before; the step closes when the turns pause.
    void burst(std::uintptr_t control);
    // Takes the live image as the baseline without a step (start-up, a test's fixture).
    void resetBaseline();

    // Puts another whole image in place as one step and hands on what it changed; `send`
    // false for an image the device holds already.
    void replace(const ParameterImage& image, std::string label, bool send = true);

    bool undo();
    bool redo();
    bool canUndo() const { return steps_.canUndo() || image_ != baseline_; }
    bool canRedo() const { return steps_.canRedo() && image_ == baseline_; }
    // "Undo Mic EQ band 3 gain", "Redo Load From File"; just "Undo" / "Redo" without one.
    QString undoText() const;
    QString redoText() const;

    const ImageHistory& steps() const { return steps_; }

  signals:
    // A step was closed, undone or redone.
    void changed();

  private:
    void apply(const std::vector<std::size_t>& written, bool send);

    ParameterImage& image_;
    ParameterImage baseline_;
    ImageHistory steps_;
    Applied applied_;
    QTimer burstTimer_;
    std::uintptr_t burstControl_ = 0;
};

}  // namespace kdsp
