/*
 * Hands the engine builder functions under their scene keys; three have a number and a name, the
 * traffic scene a name alone.
 */
#include "content/scenes.h"

#include "content/boot_scene.h"
#include "content/game/game_scene.h"
#include "content/garage/garage_scene.h"
#include "content/traffic/traffic_scene.h"
#include "engine/scene.h"

namespace content {

void RegisterScenes() {
  engine::Scenes::Register(0, "Boot", BuildBootScene);
  engine::Scenes::Register(1, "Garage", BuildGarageScene);
  // content::BuildGameScene is another function, so the qualifier matters.
  engine::Scenes::Register(2, "Game", game::BuildGameScene);
  engine::Scenes::Register("TrafficSystem", traffic::BuildTrafficScene);
}

}  // namespace content
