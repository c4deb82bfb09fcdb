#include "core/image_history.h"

#include <algorithm>

namespace kdsp {
namespace {

// Runs closer than this are kept as one: a run header costs four bytes, each unchanged byte
// inside a run two.
constexpr std::size_t kJoinGap = 2;

void PutU16(std::vector<uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

std::size_t GetU16(const std::vector<uint8_t>& in, std::size_t at) {
    return static_cast<std::size_t>(in[at] | (in[at + 1] << 8));
}

const std::string& EmptyLabel() {
    static const std::string empty;
    return empty;
}

}  // namespace

ImageDifference ImageDifference::Between(const ParameterImage& before,
                                         const ParameterImage& after) {
    ImageDifference diff;
    const auto& a = before.bytes;
    const auto& b = after.bytes;
    std::size_t i = 0;
    while (i < kImageSize) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;  // one past the last changed byte of the run
        for (std::size_t j = end; j < kImageSize && j <= end + kJoinGap; ++j)
            if (a[j] != b[j]) end = j + 1;
        PutU16(diff.runs_, i);
        PutU16(diff.runs_, end - i);
        diff.runs_.insert(diff.runs_.end(), a.begin() + static_cast<long>(i),
                          a.begin() + static_cast<long>(end));
        diff.runs_.insert(diff.runs_.end(), b.begin() + static_cast<long>(i),
                          b.begin() + static_cast<long>(end));
        i = end;
    }
    diff.runs_.shrink_to_fit();
    return diff;
}

std::vector<std::size_t> ImageDifference::Apply(ParameterImage& image, bool newBytes) const {
    std::vector<std::size_t> written;
    std::size_t at = 0;
    while (at + 4 <= runs_.size()) {
        const std::size_t offset = GetU16(runs_, at);
        const std::size_t length = GetU16(runs_, at + 2);
        const std::size_t source = at + 4 + (newBytes ? length : 0);
        for (std::size_t k = 0; k < length; ++k) {
            const uint8_t value = runs_[source + k];
            if (image.bytes[offset + k] != value || runs_[at + 4 + k] != runs_[at + 4 + length + k])
                written.push_back(offset + k);
            image.bytes[offset + k] = value;
        }
        at += 4 + 2 * length;
    }
    return written;
}

void ImageHistory::Record(std::string label, const ParameterImage& before,
                          const ParameterImage& after) {
    ImageDifference diff = ImageDifference::Between(before, after);
    if (diff.empty()) return;
    undone_.clear();
    label.shrink_to_fit();
    done_.push_back({std::move(label), std::move(diff)});
    while (done_.size() > depth_) done_.pop_front();
}

const std::string& ImageHistory::undoLabel() const {
    return done_.empty() ? EmptyLabel() : done_.back().label;
}

const std::string& ImageHistory::redoLabel() const {
    return undone_.empty() ? EmptyLabel() : undone_.back().label;
}

std::vector<std::size_t> ImageHistory::Undo(ParameterImage& image) {
    if (done_.empty()) return {};
    Step step = std::move(done_.back());
    done_.pop_back();
    std::vector<std::size_t> written = step.difference.ApplyOld(image);
    undone_.push_back(std::move(step));
    return written;
}

std::vector<std::size_t> ImageHistory::Redo(ParameterImage& image) {
    if (undone_.empty()) return {};
    Step step = std::move(undone_.back());
    undone_.pop_back();
    std::vector<std::size_t> written = step.difference.ApplyNew(image);
    done_.push_back(std::move(step));
    return written;
}

void ImageHistory::Clear() {
    done_.clear();
    undone_.clear();
}

std::size_t ImageHistory::memoryBytes() const {
    std::size_t bytes = sizeof(*this) + undone_.capacity() * sizeof(Step);
    auto stepBytes = [](const Step& s) {
        const std::size_t label = s.label.capacity() > 15 ? s.label.capacity() + 1 : 0;
        return sizeof(Step) + label + s.difference.memoryBytes();
    };
    for (const Step& s : done_) bytes += stepBytes(s);
    for (const Step& s : undone_) bytes += stepBytes(s) - sizeof(Step);
    return bytes;
}

}  // namespace kdsp
