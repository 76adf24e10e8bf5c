#pragma once
#include "engine/scene.h"

namespace content {
// Scene 1: the garage room with the displayed vehicle and the rider, the orbit camera,
// the menu's eight panels, the settings, the advertisements, the dialogs and the
// loading overlays.
void BuildGarageScene(engine::Scene& scene);
}  // namespace content
