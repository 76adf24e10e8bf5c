// The game putting the player's vehicle somewhere (a reset trigger, a checkpoint reset,
// a challenge's start) leaves it there at rest, on its wheels: nothing of the speed it
// had, or of the jump, is left to fling, pop or tip it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "core/profile_store.h"
#include "engine/object_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "gameplay/event_path.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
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

}  // namespace
