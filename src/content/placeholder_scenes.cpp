#include "content/placeholder_scenes.h"

#include "content/game/game_scene.h"
#include "content/test_track.h"

namespace content {

// The game scene: the city and its controllers, with the driver's test track far off to
// the east (reached by teleport) for the handling scenarios.
void BuildGameScene(engine::Scene& scene) {
  game::BuildGameWorld(scene);
  BuildTestTrack(scene, kTestTrackOrigin);
}

}  // namespace content
