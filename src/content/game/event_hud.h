#pragma once
// The events' part of the game HUD: the start panels with their reward and START, the
// countdown, the trials' time and checkpoint texts, the complete and failed panels, the
// tint, the free-style display, the speed-camera and score-box panels and the police
// indicators, all under Canvas/HUD/Events (docs/game-controls.md); and the arrow to the
// next checkpoint in front of the camera. Binds them, and their sounds, to `events`.
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "gameplay/game_events.h"

namespace content::game {

void BuildEventHud(engine::Entity& hud, engine::Camera& camera, gravelon::GameEvents& events);

}  // namespace content::game
