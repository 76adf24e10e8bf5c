/*
 * Sets up the traffic scene around one TrafficSystem, which gets the road graph, a density and a
 * set of callbacks. Driving cars are made later, whenever the system calls spawnCar, while the
 * parked cars and the waiting police car are built here and handed over with Add. The callbacks
 * look up the loading screen, quality level and player's vehicle at each call, so these may appear
 * or change after the scene is built.
 */
#include "content/traffic/traffic_scene.h"

#include <algorithm>
#include <string>

#include "content/city/city_layout.h"
#include "content/traffic/traffic_models.h"
#include "core/game_loading.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gameplay/game_play_manager.h"
#include "platform/traffic/traffic_system.h"

namespace content::traffic {
namespace {

using platform::traffic::TrafficSystem;
using platform::traffic::TrafficVehicle;

// One car in this many of those added to the traffic is a police car.
constexpr int kPoliceShare = 8;

void ParkedCars(engine::Entity& parent, TrafficSystem& system) {
  const auto& models = CivilianModels();
  int n = 0;
  auto park = [&](const glm::vec3& at, const glm::vec3& facing) {
    // `n` both picks the model in turn and names the car: with six models, car "7" gets model 1.
    const TrafficModel& model = models[n % models.size()];
    engine::Entity& car = BuildTrafficCar(parent, model, TrafficRole::Parked, at, facing);
    car.name = std::to_string(n++);
    system.Add(*car.Get<TrafficVehicle>());
  };
  // The parking lots' bays: every third bay of the rows near the lot's edges.
  for (auto [bx, bz] : {std::pair{1, 2}, std::pair{6, 6}}) {
    const city::BlockRect b = city::BlockArea(bx, bz);
    const glm::vec2 min = b.min + city::kSidewalk, max = b.max - city::kSidewalk;
    // Starts half a bay past the 6 metre margin and steps three bays of 2.7: from min.x = 0 the
    // cars stand at 7.35, 15.45, 23.55 and so on. The two rows face each other across the lot.
    for (float x = min.x + 6 + 1.35f; x < max.x - 6; x += 2.7f * 3)
      for (float z : {min.y + 10, max.y - 10})
        park({x, city::kCurb + 0.1f, z}, {0, 0, z < (min.y + max.y) / 2 ? 1.0f : -1.0f});
  }
  // Along a few streets, on the kerb side of the pavement, clear of the lanes.
  for (int j : {2, 6})
    for (int k = 0; k < 4; ++k) {
      // Four cars per street, 20, 42, 64 and 86 metres past the road line.
      const float x = city::RoadLine(2) + 20 + k * 22.0f;
      const float z = city::RoadLine(j) - city::RoadHalfWidth(j) - 1.2f;
      park({x, city::kCurb + 0.1f, z}, {-1, 0, 0});
    }
}

}  // namespace

int TrafficDensity(int qualityLevel) {
  static constexpr int kCars[] = {15, 25, 35, 45};
  // Levels outside the table take its nearest end: -1 gives 15 cars and 5 gives 45.
  return kCars[std::clamp(qualityLevel, 0, 3)];
}

glm::vec3 PoliceWaitingSpot() {
  // The outer edge of the last road: its centre line plus half its width.
  const float ring = city::RoadLine(city::kBlocks) + city::RoadHalfWidth(city::kBlocks);
  return {ring + 2.5f, city::kCurb + 0.1f, -city::kPitch / 2};
}
glm::vec3 PoliceWaitingDirection() { return {0, 0, 1}; }

void BuildTrafficScene(engine::Scene& scene) {
  engine::Entity& root = scene.CreateRoot("TrafficSystem");
  auto& system = root.Add<TrafficSystem>();
  system.onReady = [] {
    if (gravelon::GameLoading::manage) gravelon::GameLoading::manage->HideLoading();
  };
  system.SetRoads(city::CityRoadGraph());
  system.density = TrafficDensity(engine::RenderQuality::level());
  // Lets the system ask again while running, so a changed quality level can alter the number of
  // cars.
  system.densityNow = [] { return TrafficDensity(engine::RenderQuality::level()); };
  system.focus = []() -> std::optional<TrafficSystem::Focus> {
    auto* manager = gravelon::GamePlayManager::manage;
    // No focus until the player's vehicle exists; callers must handle the empty result.
    if (!manager || !manager->InstantiatedVehicle) return std::nullopt;
    const engine::Transform& t = manager->InstantiatedVehicle->transform();
    return TrafficSystem::Focus{t.position(), t.forward()};
  };
  engine::Entity& cars = root.AddChild("Cars");
  // The lambda outlives this function. It refers to the "Cars" object itself, which therefore has
  // to live as long as cars may be spawned, and keeps its own count in `added`.
  system.spawnCar = [&cars, added = 0](const glm::vec3& at,
                                       const glm::vec3& facing) mutable -> TrafficVehicle* {
    // Counted before the test, so the 8th, 16th and 24th cars are police and the first seven are
    // not.
    const bool police = ++added % kPoliceShare == 0;
    const auto& models = CivilianModels();
    const TrafficModel& model =
        police ? PoliceModel() : models[engine::Random::Range(0, static_cast<int>(models.size()))];
    engine::Entity& car = BuildTrafficCar(
        cars, model, police ? TrafficRole::Police : TrafficRole::Driving, at, facing);
    car.name = model.design.id + std::to_string(added);
    return car.Get<TrafficVehicle>();
  };

  ParkedCars(root.AddChild("Parked"), system);
  engine::Entity& police = root.AddChild("Police");
  engine::Entity& waiting = BuildTrafficCar(police, PoliceModel(), TrafficRole::WaitingPolice,
                                            PoliceWaitingSpot(), PoliceWaitingDirection());
  waiting.name = "Police0";
  system.Add(*waiting.Get<TrafficVehicle>());
}

}  // namespace content::traffic
