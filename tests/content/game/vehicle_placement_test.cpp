// The game putting the player's vehicle somewhere (a reset trigger, a checkpoint reset,
// a challenge's start, R) leaves it there at rest, on its wheels: nothing of the speed it
// had, or of the jump, is left to fling, pop or tip it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "content/vehicles/vehicle_spawn.h"
#include "core/profile_store.h"
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "gameplay/event_path.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "platform/traffic/lane_network.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"
#include "support/headless_game.h"

namespace {

using gravelon::GameEvents;

class VehiclePlacement : public gravelon::testing::HeadlessGameTest {
 public:
  VehiclePlacement() : HeadlessGameTest("gravelon-placement", 1.0f / 50) {}

  // The game scene without traffic, the player's vehicle spawned and settled.
  void SetUp() override {
    HeadlessGameTest::SetUp();
    gravelon::ProfileStore::WriteBool("SettingTrafficSystem", false);
    engine::Scenes::Load(2);
    Frames(60);
    vehicle = engine::FindByPath("PlayerVehicle");
    ASSERT_NE(vehicle, nullptr);
  }

  using HeadlessGameTest::Frames;

  float Speed() { return glm::length(vehicle->Get<engine::Rigidbody>()->velocity()) * 3.6f; }
  // Moved by hand, as a test or a script may: the transform set, the speed zeroed.
  void Teleport(const glm::vec3& at, float yaw) {
    vehicle->transform().set_position(at);
    vehicle->transform().set_rotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    Launch(glm::vec3(0.0f));
    vehicle->Get<engine::Rigidbody>()->set_angularVelocity(glm::vec3(0.0f));
  }
  void Launch(const glm::vec3& velocity) {
    vehicle->Get<engine::Rigidbody>()->set_velocity(velocity);
  }
  // Into a challenge's start zone, then its start button.
  void StartChallenge(int place, int framesBetween) {
    const content::city::Place zone = content::city::ChallengeStartPlaces()[place];
    Teleport(zone.position + glm::vec3(0, 0.3f, 0), zone.yaw + 30);
    Frames(framesBetween);
    GameEvents::manage->StartEvent();
  }
  void UntilGo() {
    for (int i = 0; i < 400 && !GameEvents::manage->gameStarted; ++i) Frames(1);
    ASSERT_TRUE(GameEvents::manage->gameStarted);
  }

  engine::Entity* vehicle = nullptr;
};

struct Target {
  glm::vec3 position;
  float yaw = 0;  // degrees about the vertical, 0 along +Z
};

struct Case {
  const char* what;
  // Puts the vehicle somewhere through the game; answers where it may end up.
  std::function<std::vector<Target>(VehiclePlacement&)> place;
  float within;  // metres of one of the targets, at rest
  bool yawToo;   // and facing as it does
};

std::vector<Target> SpawnPoints() {
  std::vector<Target> out;
  for (engine::Transform* p : gravelon::GamePlayManager::manage->InstantiatePoints)
    out.push_back({p->position(), p->eulerAngles().y});
  return out;
}

float YawOf(const engine::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(VehiclePlacement, PlacedByTheGameTheVehicleComesToRestOnItsWheelsWhereItWasPut) {
  const float harbour = -content::city::CityHalfExtent() - 250;
  const Case cases[] = {
      {"teleported into the harbour's reset",
       [harbour](VehiclePlacement& t) {
         t.Teleport({0, content::city::kWaterLevel - 2, harbour}, 0);
         return SpawnPoints();
       },
       2, false},
      {"driven off the quay into the harbour",
       [](VehiclePlacement& t) {
         t.Teleport({40, 0, -content::city::CityHalfExtent() + 3}, 180);
         t.Launch({0, 0, -15});
         return SpawnPoints();
       },
       2, false},
      {"started three frames after a teleport",
       [](VehiclePlacement& t) {
         t.StartChallenge(0, 3);
         const content::city::Place start = content::city::ChallengeStartPlaces()[0];
         return std::vector<Target>{{start.position, start.yaw}};
       },
       0.1f, true},
      {"back to the parkour trial's first checkpoint",
       [](VehiclePlacement& t) {
         t.StartChallenge(1, 10);
         t.UntilGo();
         GameEvents& events = *GameEvents::manage;
         const auto& points = events.currentPath->checkPoints;
         events.GoNextPoint(*points[0]);
         // Then off somewhere, still rolling, and back.
         t.Teleport(points[0]->position() + glm::vec3(0, 0, -20), 90);
         t.Launch({8, 0, 0});
         t.Frames(5);
         events.ResetCurrentChackPoint();
         glm::vec3 look = points[1]->position() - points[0]->position();
         return std::vector<Target>{
             {points[0]->position(), glm::degrees(std::atan2(look.x, look.z))}};
       },
       0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Target> targets = c.place(*this);
    auto nearest = [&] {
      const Target* best = nullptr;
      float d = 1e30f;
      for (const Target& target : targets) {
        const float now = glm::distance(vehicle->transform().position(), target.position);
        if (now < d) d = now, best = &target;
      }
      return std::make_pair(best, d);
    };
    // It gets there within a few seconds (a countdown included), then stays.
    int frames = 0;
    while (nearest().second > c.within && frames < 400) Frames(1), ++frames;
    ASSERT_LE(nearest().second, c.within) << "never put there";
    float fastest = 0;
    for (int i = 0; i < 100; ++i) {
      Frames(1);
      fastest = std::max(fastest, Speed());
    }
    const auto [target, distance] = nearest();
    EXPECT_LE(distance, c.within) << "it moved off";
    EXPECT_LT(fastest, 3) << "km/h after it was put there";
    EXPECT_LT(Speed(), 0.5f);
    EXPECT_GT(vehicle->transform().up().y, 0.99f) << "on its wheels";
    if (c.yawToo) {
      const float turned = std::remainder(YawOf(vehicle->transform()) - target->yaw, 360.0f);
      EXPECT_LT(std::abs(turned), 2) << "degrees off the way it was put";
    }
    // Done with any challenge before the next case.
    GameEvents& events = *GameEvents::manage;
    for (int i = 0; i < 400 && events.challengeBusy() && !events.gameStarted; ++i) Frames(1);
    events.LeaveEvent();
    Frames(10);
  }
}

// R where the vehicle is stuck or lost: near a road, on its nearest lane facing along it
// and clear of any vehicle standing there; elsewhere (the test track east of the city,
// the stunt park) upright on the open ground where it lies, facing as it did. At rest
// either way.
TEST_F(VehiclePlacement, RPutsTheVehicleOnItsNearestLaneOrUprightOnOpenGround) {
  const platform::traffic::LaneNetwork lanes(content::city::CityRoadGraph());
  const content::city::BlockRect block = content::city::BlockArea(4, 4);  // buildings
  const content::city::BlockRect stunt = content::city::BlockArea(6, 1);
  gravelon::VehicleProperties* parked = nullptr;
  struct RCase {
    const char* what;
    // Puts the vehicle where R is pressed: position, yaw, roll (degrees).
    std::function<void(VehiclePlacement&, glm::vec3&, float&, float&)> setUp;
    bool onLane;
  };
  const RCase cases[] = {
      {"nose to a building's wall beside the road",
       [&](VehiclePlacement& t, glm::vec3& at, float& yaw, float&) {
         // From the sidewalk along the block's south edge, north to the first wall.
         const glm::vec3 from(block.min.x + 25, 1, block.min.y + 1.5f);
         engine::RaycastHit hit;
         ASSERT_TRUE(engine::Physics::Raycast(from, {0, 0, 1}, &hit, 20)) << "no wall";
         at = {from.x, content::city::kCurb, hit.point.z - 2.6f};
         yaw = 0;
         (void)t;
       },
       true},
      {"on its roof in the road",
       [&](VehiclePlacement&, glm::vec3& at, float& yaw, float& roll) {
         const auto spot =
             lanes.SpotsNear({block.min.x + 40, 0, block.min.y - 4}, {1, 0, 0}, 12, 2, 5, 0)[0];
         at = spot.position + glm::vec3(0, 1.5f, 0);
         yaw = glm::degrees(std::atan2(spot.direction.x, spot.direction.z)) + 20;
         roll = 180;
       },
       true},
      {"beside a car standing on its lane",
       [&](VehiclePlacement& t, glm::vec3& at, float& yaw, float&) {
         at = {block.min.x + 60, content::city::kCurb, block.min.y + 2};
         yaw = 0;
         const auto spot = lanes.SpotsNear(at, {0, 0, 1}, 12, 2, 5, 0)[0];
         // Another of the player's own model.
         parked = content::vehicles::SpawnDrivable(
             *gravelon::GamePlayManager::manage->InstantiatedVehicle, spot.position,
             glm::angleAxis(std::atan2(spot.direction.x, spot.direction.z), glm::vec3(0, 1, 0)));
         t.Frames(20);
       },
       true},
      {"on its side on the test track",
       [](VehiclePlacement&, glm::vec3& at, float& yaw, float& roll) {
         at = {2000, 1, 30};
         yaw = 30;
         roll = 90;
       },
       false},
      {"in the stunt park",
       [&](VehiclePlacement&, glm::vec3& at, float& yaw, float& roll) {
         at = {(stunt.min.x + stunt.max.x) / 2, 1, (stunt.min.y + stunt.max.y) / 2 - 20};
         yaw = -60;
         roll = 70;
       },
       false},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.what);
    glm::vec3 at(0.0f);
    float yaw = 0, roll = 0;
    c.setUp(*this, at, yaw, roll);
    vehicle->transform().set_position(at);
    vehicle->transform().set_rotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                                      glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)));
    Launch(glm::vec3(0.0f));
    Frames(50);  // come to lie there
    const glm::vec3 lying = vehicle->transform().position();
    engine::Input::SetKey(engine::KeyCode::R, true);
    Frames(1);
    engine::Input::SetKey(engine::KeyCode::R, false);
    Frames(100);
    const engine::Transform& t = vehicle->transform();
    EXPECT_GT(t.up().y, 0.99f) << "upright";
    EXPECT_LT(Speed(), 0.5f);
    const glm::vec3 p = t.position();
    if (c.onLane) {
      float along = 0;
      const int lane = lanes.NearestLane(p, t.forward(), &along);
      ASSERT_GE(lane, 0);
      EXPECT_LT(lanes.DistanceToLane(lane, p), 0.3f) << "on a lane";
      EXPECT_GT(glm::dot(t.forward(), lanes.lane(lane).direction), 0.99f) << "along it";
      EXPECT_LT(glm::distance(p, lying), 25) << "its nearest lane";
    } else {
      EXPECT_LT(glm::length(glm::vec2(p.x - lying.x, p.z - lying.z)), 3) << "where it lay";
      EXPECT_LT(std::abs(std::remainder(YawOf(t) - yaw, 360.0f)), 2) << "facing as it did";
    }
    // End to end at the closest, never in each other.
    const float length = vehicle->Get<platform::VehicleDriver>()->handling.hullSize.z;
    for (platform::VehicleController* other : platform::VehicleController::All())
      if (&other->entity() != vehicle)
        EXPECT_GT(glm::distance(other->transform().position(), p), length) << "clear of it";
    if (parked) engine::Destroy(&parked->entity());
    parked = nullptr;
    Frames(2);
  }
}

}  // namespace
