#pragma once
#include "engine/scene.h"

namespace content {
// Scene 0: the version, the drifting background, the start button, the fade and the
// loading bar, and the music player.
void BuildBootScene(engine::Scene& scene);
}  // namespace content
