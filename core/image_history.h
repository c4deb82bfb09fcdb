// The steps a user made to the live image, kept as the bytes each step changed (their old
// and new values) rather than as whole images: a fader step costs a few bytes, a whole
// preset loaded over another one at most twice the image. Undo writes a step's old bytes
// back, redo its new ones; both say which bytes they wrote so that the caller can send
// exactly those to the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/parameter_image.h"

namespace kdsp {

// Steps kept; the oldest ones go first.
inline constexpr std::size_t kHistoryDepth = 1000;

// The bytes of one step: runs of neighbouring changed bytes, each as offset (2 bytes, little
// endian), length (2 bytes), the old bytes, then the new bytes.
class ImageDifference {
  public:
    static ImageDifference Between(const ParameterImage& before, const ParameterImage& after);

    bool empty() const { return runs_.empty(); }
    // Writes the old bytes (undo) or the new ones (redo); returns the offsets written.
    std::vector<std::size_t> ApplyOld(ParameterImage& image) const { return Apply(image, false); }
    std::vector<std::size_t> ApplyNew(ParameterImage& image) const { return Apply(image, true); }
    // Heap bytes held.
    std::size_t memoryBytes() const { return runs_.capacity(); }

  private:
    std::vector<std::size_t> Apply(ParameterImage& image, bool newBytes) const;
    std::vector<uint8_t> runs_;
};

class ImageHistory {
  public:
    explicit ImageHistory(std::size_t depth = kHistoryDepth) : depth_(depth) {}

    // A step from `before` to `after` under a label ("Mic EQ band 3 gain"); nothing when the
    // images are equal. A new step drops the steps that were undone.
    void Record(std::string label, const ParameterImage& before, const ParameterImage& after);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The label of the step undo or redo would take; empty when there is none.
    const std::string& undoLabel() const;
    const std::string& redoLabel() const;

    // Takes the last step back (or forward again) in the image; the offsets written, empty
    // when there was no step.
    std::vector<std::size_t> Undo(ParameterImage& image);
    std::vector<std::size_t> Redo(ParameterImage& image);

    std::size_t undoCount() const { return done_.size(); }
    std::size_t redoCount() const { return undone_.size(); }
    void Clear();
    // Bytes the kept steps take, their bookkeeping included.
    std::size_t memoryBytes() const;

  private:
    struct Step {
        std::string label;
        ImageDifference difference;
    };
    std::size_t depth_;
    std::deque<Step> done_;
    std::vector<Step> undone_;
};

}  // namespace kdsp
