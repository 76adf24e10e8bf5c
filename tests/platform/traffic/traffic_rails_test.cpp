#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>

#include "engine/physics/rigidbody.h"
#include "platform/traffic/traffic_fixture.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::traffic::testing {
namespace {

class TrafficRailsTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    system->focus = [this] { return std::optional<TrafficSystem::Focus>(player); };
  }
  TrafficSystem::Focus player{{0, 0, -2000}, {0, 0, 1}};
};

bool OnWheels(const TrafficVehicle& car) {
  return !car.onRails() && !car.body()->isKinematic() && car.driver()->activeAndEnabled();
}

TEST_F(TrafficRailsTest, OnlyCarsFarAwayOrBehindThePlayerGlideOnRails) {
  TrafficVehicle& car = CarOnLane(0, 20);
  Frames(10);
  const glm::vec3 at = car.transform().position();
  struct Case {
    const char* what;
    float distance;  // from the car to the player, along the player's view
    bool facingCar;
    bool rails;
  } cases[] = {
      {"far ahead in view", 200, true, true},
      {"in view, near", 100, true, false},
      {"behind, beyond the unseen distance", 100, false, true},
      {"behind, close", 40, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system->StopCar(car);
    system->ResumeCar(car);
    // The player stands `distance` south of the car, looking north at it or away.
    player = {at - glm::vec3(0, 0, c.distance), {0, 0, c.facingCar ? 1.0f : -1.0f}};
    Frames(1);
    EXPECT_EQ(car.onRails(), c.rails);
    EXPECT_EQ(OnWheels(car), !c.rails);
  }
}

// A car glides at the lane driver's speed along its route, and is back on its wheels,
// on its lane and driving, as soon as the player comes near enough to see it.
TEST_F(TrafficRailsTest, AGlidingCarDrivesOnAndIsOnItsWheelsBeforeThePlayerIsNear) {
  TrafficVehicle& car = CarOnLane(0, 10);
  Frames(5 * 50);
  ASSERT_TRUE(car.onRails());
  const glm::vec3 from = car.transform().position();
  Frames(5 * 50);
  EXPECT_GT(glm::distance(from, car.transform().position()), 30.0f);
  EXPECT_TRUE(graph.OnRoad(car.transform().position()));

  const glm::vec3 at = car.transform().position();
  player = {at + car.transform().forward() * 120.0f, -car.transform().forward()};
  Frames(1);
  ASSERT_TRUE(OnWheels(car));
  const glm::vec3 back = car.transform().position();
  Frames(3 * 50);
  EXPECT_GT(glm::distance(back, car.transform().position()), 10.0f);
  EXPECT_TRUE(graph.OnRoad(car.transform().position()));
  EXPECT_GT(car.transform().up().y, 0.9f);
  EXPECT_EQ(car.resets(), 0);
}

// Gliding keeps the traffic's rules: the gaps and the turns through intersections.
TEST_F(TrafficRailsTest, ThirtyGlidingCarsNeitherOverlapNorStayStopped) {
  Populate(30);
  auto cars = system->cars();
  std::map<TrafficVehicle*, float> travelled;
  std::map<TrafficVehicle*, glm::vec3> last;
  for (auto* car : cars) last[car] = car->transform().position();
  int overlaps = 0, offRoad = 0, onWheels = 0;
  for (int frame = 0; frame < 30 * 50; ++frame) {
    Frames(1);
    if (frame % 5) continue;
    for (auto* car : cars) {
      const glm::vec3 p = car->transform().position();
      travelled[car] += glm::distance(p, last[car]);
      last[car] = p;
      offRoad += !graph.OnRoad(p);
      onWheels += !car->onRails();
    }
    for (std::size_t i = 0; i < cars.size(); ++i)
      for (std::size_t j = i + 1; j < cars.size(); ++j)
        if (FootprintsOverlap(cars[i]->transform(), cars[j]->transform(), 0.6f, 1.6f)) ++overlaps;
  }
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(offRoad, 0);
  EXPECT_EQ(onWheels, 0);
  // Every car gets going again: one that waited long at a busy crossing still made 50 m.
  for (auto* car : cars) EXPECT_GT(travelled[car], 50.0f) << car->transform().position().x;
}

}  // namespace
}  // namespace platform::traffic::testing
