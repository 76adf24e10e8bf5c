#pragma once
// The online parts of the game scene: the room chat with its panel (Canvas/Chat) and
// player list, the "RECONNECTING..." notice (Canvas/HUD/Reconnecting) and the room's
// vehicles. Offline they stay inactive.
#include "content/game/game_hud.h"
#include "engine/scene.h"
#include "gameplay/game_play_manager.h"

namespace content::game {

void AddOnlineGame(engine::Scene& scene, engine::Entity& canvas, GameHud& hud,
                   gravelon::GamePlayManager& manager);

}  // namespace content::game
