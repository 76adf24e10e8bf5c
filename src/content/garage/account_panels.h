#pragma once
// The account's three panels inside the garage's PROFILE panel (sign-in, profile,
// failed), wired to the account service. Paths are in docs/garage-controls.md.
#include "account/user_service.h"
#include "engine/scene.h"

namespace content::garage {

// Adds the "UserService" root to `scene` and its panels under `profileRoot`.
gravelon::UserService& BuildAccountPanels(engine::Scene& scene, engine::GameObject& profileRoot);

}  // namespace content::garage
