#pragma once
// The account's three panels inside the garage's PROFILE panel (sign-in, profile,
// failed), wired to the account service. Paths are in docs/garage-controls.md.
#include "account/user_service.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"

namespace content::garage {

// Adds the "UserService" root to `scene` and its panels under `profileRoot`. The player's
// photo is also shown in `playerInfoPhoto` (the garage's player info) when given; it must
// live as long as the scene.
gravelon::UserService& BuildAccountPanels(engine::Scene& scene, engine::Entity& profileRoot,
                                          engine::Image* playerInfoPhoto = nullptr);

}  // namespace content::garage
