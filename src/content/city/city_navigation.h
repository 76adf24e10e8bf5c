#pragma once
// The city's walkable ground for pedestrians: the sidewalk strips of every block, the
// plaza and the park, and the navigation mesh built from them when the game scene loads;
// and the way back onto its roads for the player's vehicle.
#include "engine/object.h"
#include "platform/navigation/navigation_mesh.h"

namespace content::city {

platform::navigation::WalkableGeometry CityWalkableGeometry();
// A child "Navigation" of `city` carrying the scene's NavigationSurface.
engine::Entity& AddCityNavigation(engine::Entity& city);

// R puts `vehicle` (its VehicleDriver) back on the nearest lane of the city's roads, the
// traffic's lanes, facing along it, when it is on a road or a sidewalk. Elsewhere (the
// parks, the car park's decks, the stunt park, the test track) it stands up where it is.
void BindRoadReset(engine::Entity& vehicle);

}  // namespace content::city
