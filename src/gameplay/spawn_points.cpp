/*
 * Gathers the indices of the points clear of every vehicle and draws one of them at random, or
 * draws from all points when none is clear.
 */
#include "gameplay/spawn_points.h"

#include <glm/geometric.hpp>

#include "engine/random.h"

namespace gravelon {

int PickSpawnPoint(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& vehicles,
                   float clearance) {
  if (points.empty()) return -1;
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    bool clear = true;
    // A vehicle at exactly the clearance distance already rules a point out.
    for (const glm::vec3& v : vehicles)
      if (glm::distance(points[i], v) <= clearance) clear = false;
    if (clear) free.push_back(i);
  }
  if (free.empty()) return engine::Random::Range(0, static_cast<int>(points.size()));
  return free[engine::Random::Range(0, static_cast<int>(free.size()))];
}

}  // namespace gravelon
