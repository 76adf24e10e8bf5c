#pragma once
// The smallest world a police car chases in: Bullet, a flat ground along +Z with one
// straight two-way road on it, the traffic system on that road, the game's events and
// GamePlayManager records, a police car built as the traffic scene builds one, and a
// player's vehicle whose speed the test sets (km/h) rather than drives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "content/traffic/traffic_models.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/session_resets.h"
#include "engine/transform.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/traffic_car.h"
#include "gameplay/vehicle_control.h"
#include "platform/traffic/traffic_system.h"
#include "support/bullet_engine_test.h"

namespace gravelon::testing {

class PoliceTest : public BulletEngineTest {
 protected:
  void SetUp() override {
    StartEngine("gravelon-police-test");
    engine::Scenes::Register(0, "Road", [](engine::Scene& scene) {
      auto& ground = scene.CreateRoot("Ground");
      for (int x = -1; x <= 1; ++x)
        for (int z = -2; z < 30; ++z) {
          auto& tile = ground.AddChild("Tile");
          tile.transform().localPosition = {x * 40.0f, -0.5f, z * 40.0f};
          tile.Add<engine::BoxCollider>().set_size({40, 1, 40});
        }
    });
    Boot();
    engine::Random::InitState(7);
    engine::Scene& scene = *engine::Scenes::Active();
    events = &scene.CreateRoot("GameEvents").Add<GameEvents>();
    manager = &scene.CreateRoot("GamePlayManager").Add<GamePlayManager>();
    manager->set_enabled(false);  // its record only: no spawning, no traffic scene
    roads.AddSegment(
        {.from = roads.AddIntersection({0, 0, -60}), .to = roads.AddIntersection({0, 0, 1100})});
    trafficRoot = &scene.CreateRoot("TrafficSystem");
    traffic = &trafficRoot->Add<platform::traffic::TrafficSystem>();
    traffic->SetRoads(roads);

    auto& player = scene.CreateRoot("PlayerVehicle");
    player.tag = "Player";
    playerCar = &player.Add<platform::VehicleController>();
    Frames(1);
  }
  // A police car in the northbound lane at `z`, driven by the traffic, watching the
  // player.
  TrafficCar& Police(float z,
                     content::traffic::TrafficRole role = content::traffic::TrafficRole::Police) {
    engine::Entity& root = *trafficRoot;
    const auto& model = role == content::traffic::TrafficRole::Parked
                            ? content::traffic::CivilianModels().front()
                            : content::traffic::PoliceModel();
    engine::Entity& car =
        content::traffic::BuildTrafficCar(root, model, role, {1.75f, 0.1f, z}, {0, 0, 1});
    traffic->Add(*car.Get<platform::traffic::TrafficVehicle>());
    auto* rules = car.Get<TrafficCar>();
    rules->player = playerCar;
    if (auto* ai = rules->trafficAIVehicle.get()) ai->player = playerCar;
    Frames(1);
    return *rules;
  }

  void PlacePlayer(const glm::vec3& at, float speedKmh) {
    playerCar->transform().set_position(at);
    playerCar->speed = speedKmh;
  }

  static TrafficAIVehicle& Steering(TrafficCar& car) { return *car.trafficAIVehicle; }
  static engine::Entity* Lights(TrafficCar& car) {
    return car.trafficAIVehicle->police.lights.get();
  }

  platform::traffic::RoadGraph roads;
  GameEvents* events = nullptr;
  GamePlayManager* manager = nullptr;
  engine::Entity* trafficRoot = nullptr;
  platform::traffic::TrafficSystem* traffic = nullptr;
  platform::VehicleController* playerCar = nullptr;
};

}  // namespace gravelon::testing
