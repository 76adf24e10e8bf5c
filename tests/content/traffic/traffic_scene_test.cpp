/*
 * Runs the headless game into the city and inspects the traffic it builds: how many cars there
 * are, where the police wait, whether cars move and stay on the road, and whether their lamps
 * glow. Cars are reached through TrafficSystem::manage or by object path, and both exist only once
 * EnterCity has run long enough with traffic switched on. Settings and weather are therefore
 * stored before EnterCity.
 */
#include "content/traffic/traffic_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <map>

#include "content/city/city_layout.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/object_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/traffic_car.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "runner/session.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;
using platform::traffic::TrafficSystem;
using platform::traffic::TrafficVehicle;

// The real game headless, entered straight into the city offline.
class TrafficSceneTest : public gravelon::testing::HeadlessGameTest {
 protected:
  // With a step of 1/50 s, 50 frames make one second in the counts below.
  TrafficSceneTest() : HeadlessGameTest("gravelon-traffic", 1.0f / 50) {}
  void EnterCity() {
    engine::Scenes::Load(2);
    Frames(2);
    Frames(2 * 50 + 25);  // the traffic scene loads two seconds in
  }
};

TEST_F(TrafficSceneTest, TheCityFillsWithTrafficByTheQualityLevelAndPoliceWaitOnTheQuay) {
  EnterCity();
  ASSERT_NE(TrafficSystem::manage, nullptr);
  engine::Entity* cars = engine::FindByPath("TrafficSystem/Cars");
  ASSERT_NE(cars, nullptr);
  const int level = engine::RenderQuality::level();
  // Compared with the density for the current level, so the test holds at whichever quality level
  // the game starts.
  EXPECT_EQ(static_cast<int>(cars->children().size()), content::traffic::TrafficDensity(level));
  engine::Entity* police = engine::FindByPath("TrafficSystem/Police/Police0");
  ASSERT_NE(police, nullptr);
  EXPECT_LT(glm::distance(police->transform().position(), content::traffic::PoliceWaitingSpot()),
            0.5f);
  bool listed = false;
  for (const auto& car : gravelon::GamePlayManager::manage->policeCars)
    listed = listed || (car && &car->entity() == police);
  EXPECT_TRUE(listed);
  EXPECT_GT(engine::FindByPath("TrafficSystem/Parked")->children().size(), 10u);

  // Ten seconds on: the traffic keeps moving and stays on the roads.
  std::map<TrafficVehicle*, glm::vec3> start;
  // Parked cars are left out, since they would count as not moving.
  for (TrafficVehicle* car : TrafficSystem::manage->cars())
    if (!car->parked) start[car] = car->transform().position();
  Frames(10 * 50);
  int moved = 0, onRoad = 0;
  for (auto& [car, at] : start) {
    // Measured in a straight line from start to end, so a car that drives round and comes back
    // within 15 m does not count as moved.
    moved += glm::distance(car->transform().position(), at) > 15;
    onRoad += content::city::CityRoadGraph().OnRoad(car->transform().position());
  }
  // Cars may be held up, so 80% is enough. The division rounds down: of 33 cars, 26 must have
  // moved.
  EXPECT_GE(moved, static_cast<int>(start.size()) * 8 / 10) << moved << " of " << start.size();
  EXPECT_GE(onRoad, static_cast<int>(start.size()) * 9 / 10);
}

TEST_F(TrafficSceneTest, WithTheTrafficSettingOffTheCityHasNoTraffic) {
  gravelon::ProfileStore::WriteBool("SettingTrafficSystem", false);
  EnterCity();
  EXPECT_EQ(TrafficSystem::manage, nullptr);
  EXPECT_EQ(engine::FindByPath("TrafficSystem"), nullptr);
}

// After dark the traffic's lamps glow as the player's do (the police waiting on the quay
// too), without taking the frame's light sources; parked cars stand dark, and by day
// every lamp is off.
TEST_F(TrafficSceneTest, MovingTrafficDrivesWithItsLampsLitAtNight) {
  struct Case {
    const char* what;
    int weather;  // as the garage stores it: 2 night
    bool lit;
  };
  for (const Case c : {Case{"day", 0, false}, Case{"night", 2, true}}) {
    SCOPED_TRACE(c.what);
    gravelon::DeviceStore::WriteInt("CurrentGameWeather", c.weather);
    EnterCity();
    ASSERT_NE(TrafficSystem::manage, nullptr);
    int moving = 0, lit = 0, parkedLit = 0, sources = 0;
    for (TrafficVehicle* car : TrafficSystem::manage->cars()) {
      auto* controller = car->Get<platform::VehicleController>();
      ASSERT_NE(controller, nullptr);
      bool glows = false;
      // A lamp counts as lit by its material's emission, while real light sources are counted
      // separately and must stay at 0.
      for (auto& lamp : controller->headLightRenderers)
        if (lamp) glows = glows || lamp->material()->GetColor("_EmissionColor").r > 0.1f;
      for (auto& light : controller->headLights) sources += light && light->enabled();
      // A car without a TrafficCar component counts as moving traffic.
      const auto* traffic = car->Get<gravelon::TrafficCar>();
      if (traffic && traffic->carParking) {
        parkedLit += glows;
      } else {
        ++moving;
        lit += glows;
      }
    }
    // Without this check an empty city would pass, as 0 lit would equal 0 moving.
    ASSERT_GT(moving, 0);
    EXPECT_EQ(lit, c.lit ? moving : 0);
    EXPECT_EQ(parkedLit, 0);
    EXPECT_EQ(sources, 0);
    // Leaving the city makes the next pass load it afresh, with that pass's weather.
    engine::Scenes::Load(0);
    Frames(2);
  }
}

}  // namespace
