#pragma once
// The game scene's canvas contents: the HUD, the minimap, the pause menu with the
// settings' volume sliders, the loading panel, and the GameUI and GameSettings that run
// them. Paths are listed in docs/game-controls.md.
#include <vector>

#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "gameplay/game_ui.h"
#include "platform/minimap/minimap.h"
#include "settings/game_settings.h"

namespace content::game {

struct GameHud {
  gravelon::GameUI& ui;
  gravelon::GameSettings& settings;
  platform::Minimap& minimap;
};

GameHud BuildGameHud(engine::Scene& scene, engine::Entity& canvas, engine::Camera& camera,
                     std::vector<engine::Entity*> objectsLow);

}  // namespace content::game
