#include "content/city/city_navigation.h"

#include "content/city/city_layout.h"
#include "engine/log.h"
#include "gameplay/city_walkways.h"
#include "platform/navigation/navigation_surface.h"
#include "platform/traffic/lane_network.h"
#include "platform/vehicle/vehicle_driver.h"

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

void BindRoadReset(engine::Entity& vehicle) {
  auto* driver = vehicle.Get<platform::VehicleDriver>();
  if (!driver) return;
  driver->roadSpots = [](const glm::vec3& at, const glm::vec3& forward) {
    // Built once, as the traffic builds its own from the same graph.
    static const platform::traffic::LaneNetwork lanes(CityRoadGraph());
    // From the outer lane across the sidewalk to the buildings set back behind it (their
    // walls stand 2 to 6 m inside the sidewalk), with a car's half length to spare; a
    // deck above the road is another level.
    constexpr float kReach = kLaneWidth / 2 + kSidewalk + 6 + 2.5f, kRise = 2;
    // Spots a car's length apart, up to half a block either way of the nearest.
    constexpr float kSpacing = 5, kSpan = 40;
    std::vector<platform::VehicleDriver::RoadSpot> spots;
    for (const auto& pose : lanes.SpotsNear(at, forward, kReach, kRise, kSpacing, kSpan))
      spots.push_back({pose.position, pose.direction});
    return spots;
  };
}

}  // namespace content::city
