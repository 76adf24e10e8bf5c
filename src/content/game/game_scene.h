#pragma once
// The game scene's contents: the city, the camera rig, the sun, the catalogue, the game
// controllers (GamePlayManager, GameEvents) and the canvas with the loading overlay at
// Canvas/Loading/LoadingOverlay. Also the empty additive "TrafficSystem" scene.
#include "engine/scene.h"

namespace content::game {

void BuildGameWorld(engine::Scene& scene);
void BuildTrafficScene(engine::Scene& scene);

}  // namespace content::game
