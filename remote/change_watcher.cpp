/*
 * Finds changes by comparing the live image and volumes, held by reference, with private copies,
 * so both originals must outlive the watcher.
 */
#include "remote/change_watcher.h"

#include <algorithm>

namespace kdsp::remote {

ChangeWatcher::ChangeWatcher(const ParameterImage& image, const MaxVolumes& maxVolumes)
    : image_(image), maxVolumes_(maxVolumes), seen_(image), seenVolumes_(maxVolumes) {}

std::vector<const catalog::Field*> ChangeWatcher::takeChangedFields() {
    std::vector<const catalog::Field*> changed;
    if (image_ == seen_) return changed;
    for (const catalog::Field& field : catalog::Fields()) {
        const auto begin = image_.bytes.begin() + static_cast<long>(field.offset);
        const auto end = begin + static_cast<long>(field.size);
        if (!std::equal(begin, end, seen_.bytes.begin() + static_cast<long>(field.offset)))
            changed.push_back(&field);
    }
    // Copied only after the loop, which still needs the old bytes; a change outside the catalog's
    // fields is taken over here without being reported.
    seen_ = image_;
    return changed;
}

bool ChangeWatcher::takeMaxVolumesChanged() {
    const bool changed = !(maxVolumes_ == seenVolumes_);
    seenVolumes_ = maxVolumes_;
    return changed;
}

}  // namespace kdsp::remote
