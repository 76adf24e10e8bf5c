#pragma once
// Choosing where a vehicle appears: a random point with no vehicle within `clearance`
// metres, so that players joining one after another never spawn inside each other; any
// point when none is free. Uses the game's seedable Random.
#include <glm/vec3.hpp>
#include <vector>

namespace gravelon {

inline constexpr float kSpawnClearance = 6;  // metres

// -1 when `points` is empty.
int PickSpawnPoint(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& vehicles,
                   float clearance = kSpawnClearance);

}  // namespace gravelon
