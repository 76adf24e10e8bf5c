#pragma once
#include "engine/scene.h"

namespace content {
// Scene 2 (game) until the city is built: a camera, a title, the loading overlay, the
// vehicle catalogue and the test track with the player's vehicle.
void BuildGameScene(engine::Scene& scene);
}  // namespace content
