#pragma once
// The box the game's world lies in: the city with its quays and the test track to the east,
// with room around them to drive off an edge. Positions outside it are no place of the
// game; a vehicle below its floor has fallen out of the world and is put back on the road.
#include <glm/vec3.hpp>

namespace content {

struct WorldBox {
  glm::vec3 min{0.0f}, max{0.0f};  // metres, world space
  bool Contains(const glm::vec3& p) const;
};

const WorldBox& GameWorldBox();

}  // namespace content
