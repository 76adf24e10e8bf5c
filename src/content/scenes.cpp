#include "content/scenes.h"

#include "engine/scene.h"

namespace content {
void RegisterScenes() {}
}  // namespace content
