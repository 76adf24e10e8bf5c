#pragma once
#include "engine/scene.h"

namespace content {
// Scene 2 (game) until it is built out: a camera, a title and the loading overlay.
void BuildGameScene(engine::Scene& scene);
}  // namespace content
