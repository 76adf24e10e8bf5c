/*
 * Forwards to the content layer's catalog builder, so callers include no content header.
 */
#include "support/game_vehicles.h"

#include "content/vehicles/vehicle_catalog.h"

namespace gravelon::testing {

void AddGameVehicleCatalog(engine::Entity& parent) { content::vehicles::AddVehicleCatalog(parent); }

}  // namespace gravelon::testing
