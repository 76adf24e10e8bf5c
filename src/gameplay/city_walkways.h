#pragma once
// The ground pedestrians walk on, taken from the road graph: a strip of `sidewalkWidth`
// inside every sidewalk polygon's edges, and the whole of every plaza and of the extra
// open ground (a park). Metres; every surface at `height` (the kerb's top).
#include <vector>

#include "platform/navigation/navigation_mesh.h"
#include "platform/traffic/road_graph.h"

namespace gravelon {

platform::navigation::WalkableGeometry CityWalkways(
    const platform::traffic::RoadGraph& graph, float sidewalkWidth, float height,
    const std::vector<platform::traffic::GroundPolygon>& openGround = {});

}  // namespace gravelon
