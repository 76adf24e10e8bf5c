#pragma once
// The game's own vehicles for the tests of the vehicle layer, which cannot see the
// content that defines them: compiled into gravelon_test_game.
#include "engine/object.h"

namespace gravelon::testing {

// The game's vehicle catalog under `parent` (the VehicleList with every vehicle, their
// components and sounds), as every scene that shows vehicles has it.
void AddGameVehicleCatalog(engine::Entity& parent);

}  // namespace gravelon::testing
