#pragma once
// The HUD's on-screen driving controls (pedals, and the steering of each control type
// of the settings), under Canvas/HUD/Controls; paths in docs/game-controls.md.
#include "engine/object.h"
#include "gameplay/on_screen_controls.h"

namespace content::game {

gravelon::OnScreenControls& AddTouchControls(engine::Entity& hud);

}  // namespace content::game
