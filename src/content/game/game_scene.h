#pragma once
// Scene 2, the game: the city, the camera rig, the sun, the catalogue, the game
// controllers (GamePlayManager, GameEvents) and the canvas with the loading overlay at
// Canvas/Loading/LoadingOverlay, with the driver's test track far off to the east
// (reached by teleport) for the handling scenarios. The traffic comes in its own
// additive scene (content/traffic/traffic_scene.h).
#include "engine/scene.h"

namespace content::game {

void BuildGameScene(engine::Scene& scene);

}  // namespace content::game
