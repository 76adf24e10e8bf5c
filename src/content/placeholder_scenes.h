#pragma once
#include "engine/scene.h"

namespace content {
// Scene 1 (garage) and scene 2 (game) until they are built out: a camera, a title,
// the dialogs and the loading overlay.
void BuildGarageScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
}  // namespace content
