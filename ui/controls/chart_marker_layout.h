// Where the chart's markers are drawn. A marker sits at its band's frequency and gain (or its
// filter's cut-off), but it is drawn wholly inside the plot, and a marker that would land on
// top of one already placed moves aside by a step, so that no marker hides another. The
// markers are placed by priority: the one the user holds keeps its place, the filter squares
// come next, the bands after them in index order.
#pragma once

#include <span>
#include <vector>

namespace kdsp {

struct MarkerBounds {
    int left = 0, top = 0, right = 0, bottom = 0;  // the range a marker's centre may take
};

struct PlacedMarker {
    int x = 0, y = 0;
};

// Centres closer than this on both axes count as one marker covering the other.
inline constexpr int kMarkerSeparation = 16;

// `wanted` in priority order; returns the drawn centres in the same order.
std::vector<PlacedMarker> PlaceMarkers(std::span<const PlacedMarker> wanted,
                                       const MarkerBounds& bounds);

}  // namespace kdsp
