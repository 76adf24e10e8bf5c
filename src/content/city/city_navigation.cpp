#include "content/city/city_navigation.h"

#include "content/city/city_layout.h"
#include "engine/log.h"
#include "gameplay/city_walkways.h"
#include "platform/navigation/navigation_surface.h"

namespace content::city {

platform::navigation::WalkableGeometry CityWalkableGeometry() {
  std::vector<platform::traffic::GroundPolygon> open;
  for (int bz = 0; bz < kBlocks; ++bz)
    for (int bx = 0; bx < kBlocks; ++bx)
      if (KindOf(bx, bz) == BlockKind::Park) {
        const BlockRect b = BlockArea(bx, bz);
        open.push_back(
            {{{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}}});
      }
  return gravelon::CityWalkways(CityRoadGraph(), kSidewalk, kCurb, open);
}

engine::Entity& AddCityNavigation(engine::Entity& city) {
  auto& object = city.AddChild("Navigation");
  auto& surface = object.Add<platform::navigation::NavigationSurface>();
  // Built at load rather than shipped: it takes a fraction of a second (bench/nav_mesh)
  // and so can never fall out of step with the city's plan.
  auto mesh = platform::navigation::BuildNavMesh(CityWalkableGeometry());
  if (!mesh) engine::log::Warning("the city has no walkable ground for pedestrians");
  surface.SetMesh(std::move(mesh));
  return object;
}

}  // namespace content::city
