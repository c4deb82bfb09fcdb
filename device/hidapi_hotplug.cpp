/*
 * Polls for device changes by comparing sorted path lists, with the list taken at construction as
 * the first baseline.
 */
#include "device/hidapi_hotplug.h"

#include <algorithm>

namespace kdsp {

PollingHotplugSource::PollingHotplugSource(PathLister listPaths, std::chrono::milliseconds interval,
                                           QObject* parent)
    : HotplugSource(parent), listPaths_(std::move(listPaths)), last_(sorted(listPaths_())) {
    connect(&timer_, &QTimer::timeout, this, &PollingHotplugSource::check);
    timer_.start(interval);
}

void PollingHotplugSource::check() {
    std::vector<std::string> now = sorted(listPaths_());
    if (now == last_ && !stale_) return;
    last_ = std::move(now);
    // Cleared only when a change is reported, so marking several times between two polls still
    // gives a single signal.
    stale_ = false;
    emit changed();
}

std::vector<std::string> PollingHotplugSource::sorted(std::vector<std::string> paths) {
    // The platform does not promise an order; a reshuffle alone is no change.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace kdsp
