#pragma once
#include <glm/vec3.hpp>

#include "engine/scene.h"

namespace content {
// Where the test track lies, well east of the city's edge.
inline constexpr glm::vec3 kTestTrackOrigin{2000, 0, 0};
// Scene 2 (game) until the city is built: a camera, a title, the loading overlay, the
// vehicle catalogue and the test track with the player's vehicle.
void BuildGameScene(engine::Scene& scene);
}  // namespace content
