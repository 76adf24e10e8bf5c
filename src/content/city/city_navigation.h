#pragma once
// The city's walkable ground for pedestrians: the sidewalk strips of every block, the
// plaza and the park, and the navigation mesh built from them when the game scene loads.
#include "engine/object.h"
#include "platform/navigation/navigation_mesh.h"

namespace content::city {

platform::navigation::WalkableGeometry CityWalkableGeometry();
// A child "Navigation" of `city` carrying the scene's NavigationSurface.
engine::Entity& AddCityNavigation(engine::Entity& city);

}  // namespace content::city
