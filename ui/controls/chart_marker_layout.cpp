#include "ui/controls/chart_marker_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace kdsp {

namespace {

constexpr int kStep = kMarkerSeparation;

// Nearest first: sideways (the frequency is what tells two markers apart), then up and
// down, then the diagonals, then two steps away.
constexpr std::array<PlacedMarker, 13> kOffsets{{
    {0, 0},
    {kStep, 0},
    {-kStep, 0},
    {0, -kStep},
    {0, kStep},
    {kStep, -kStep},
    {-kStep, -kStep},
    {kStep, kStep},
    {-kStep, kStep},
    {2 * kStep, 0},
    {-2 * kStep, 0},
    {0, -2 * kStep},
    {0, 2 * kStep},
}};

PlacedMarker Clamped(PlacedMarker m, const MarkerBounds& b) {
    return {std::clamp(m.x, b.left, std::max(b.left, b.right)),
            std::clamp(m.y, b.top, std::max(b.top, b.bottom))};
}

// Chebyshev distance to the nearest marker already placed.
int Clearance(PlacedMarker m, std::span<const PlacedMarker> placed) {
    int nearest = std::numeric_limits<int>::max();
    for (const PlacedMarker& p : placed)
        nearest = std::min(nearest, std::max(std::abs(m.x - p.x), std::abs(m.y - p.y)));
    return nearest;
}

}  // namespace

std::vector<PlacedMarker> PlaceMarkers(std::span<const PlacedMarker> wanted,
                                       const MarkerBounds& bounds) {
    std::vector<PlacedMarker> placed;
    placed.reserve(wanted.size());
    for (const PlacedMarker& w : wanted) {
        PlacedMarker best = Clamped(w, bounds);
        int bestClearance = -1;
        for (const PlacedMarker& off : kOffsets) {
            const PlacedMarker candidate = Clamped({w.x + off.x, w.y + off.y}, bounds);
            const int clearance = Clearance(candidate, placed);
            if (clearance >= kMarkerSeparation) {
                best = candidate;
                break;
            }
            if (clearance > bestClearance) {
                best = candidate;
                bestClearance = clearance;
            }
        }
        placed.push_back(best);
    }
    return placed;
}

}  // namespace kdsp
