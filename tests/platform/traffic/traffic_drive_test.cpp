#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/physics/rigidbody.h"
#include "platform/traffic/traffic_fixture.h"

namespace platform::traffic::testing {
namespace {

TEST_F(TrafficTest, ThirtyCarsDriveAMinuteWithoutPassingThroughOrLeavingTheRoad) {
  Populate(30);
  auto cars = system->cars();
  ASSERT_EQ(cars.size(), 30u);
  struct Track {
    glm::vec3 last{0.0f};
    float travelled = 0;
    float offRoad = 0, longestOffRoad = 0;
    float still = 0, longestStill = 0;
  };
  std::map<TrafficVehicle*, Track> tracks;
  for (auto* car : cars) tracks[car].last = car->transform().position();
  int overlaps = 0;
  constexpr float kStep = 0.02f;
  for (int frame = 0; frame < 3000; ++frame) {
    Frames(1);
    if (frame % 5) continue;  // a look every 0.1 s is enough for each rule
    for (auto* car : cars) {
      Track& t = tracks[car];
      const glm::vec3 p = car->transform().position();
      t.travelled += glm::length(glm::vec2(p.x - t.last.x, p.z - t.last.z));
      t.last = p;
      t.offRoad = graph.OnRoad(p) ? 0 : t.offRoad + 5 * kStep;
      t.longestOffRoad = std::max(t.longestOffRoad, t.offRoad);
      const float speed = glm::length(car->body()->velocity());
      t.still = speed < 0.5f ? t.still + 5 * kStep : 0;
      t.longestStill = std::max(t.longestStill, t.still);
    }
    for (std::size_t i = 0; i < cars.size(); ++i)
      for (std::size_t j = i + 1; j < cars.size(); ++j)
        // Footprints shrunk well inside the 1.8 x 4.4 m bodies: a touch is allowed,
        // one body inside another is not.
        if (FootprintsOverlap(cars[i]->transform(), cars[j]->transform(), 0.6f, 1.6f)) ++overlaps;
  }
  EXPECT_EQ(overlaps, 0);
  int resets = 0;
  for (auto* car : cars) {
    const Track& t = tracks[car];
    SCOPED_TRACE(car->transform().position().x);
    EXPECT_LT(t.longestOffRoad, 3.0f);
    // Every car that stops (at a crossing, behind another) goes on again.
    EXPECT_LT(t.longestStill, 30.0f);
    EXPECT_GT(t.travelled, 150.0f);
    resets += car->resets();
  }
  EXPECT_LE(resets, 2);
}

TEST_F(TrafficTest, ACarPushedOffItsLaneDrivesBackOntoIt) {
  TrafficVehicle& car = CarOnLane(0, 10);
  Seconds(2);
  // A shove: five metres to the side of its lane, turned half away from it.
  const glm::vec3 at = car.transform().position();
  car.transform().set_position(at + glm::vec3(0, 0.3f, 5));
  car.transform().set_rotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                               car.transform().rotation());
  car.body()->set_velocity(glm::vec3(0.0f));
  Seconds(5);
  EXPECT_LT(system->network().DistanceToLane(car.cursor().lane, car.transform().position()), 1.0f);
  EXPECT_EQ(car.resets(), 0) << "it drove back rather than being put back";
  EXPECT_GT(glm::length(car.body()->velocity()), 3.0f);
}

TEST_F(TrafficTest, AStoppedCarIsLeftAloneAndRejoinsTheNearestLaneItFacesOnResume) {
  TrafficVehicle& car = CarOnLane(0, 10);
  Seconds(1);
  system->StopCar(car);
  car.driver()->externalInput = {.vertical = -1};  // someone else drives it now
  Seconds(2);
  EXPECT_LT(car.driver()->externalInput.vertical, 0) << "the system kept off its driver";
  // Turned round onto the other side of the road: it takes that side's lane.
  car.transform().set_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
  car.transform().set_position(car.transform().position() + glm::vec3(0, 0.2f, 3.5f));
  system->ResumeCar(car);
  const LaneRoute& lane = system->network().lane(car.cursor().lane);
  EXPECT_GT(glm::dot(lane.direction, car.transform().forward()), 0.9f);
  Seconds(3);
  EXPECT_GT(glm::dot(car.body()->velocity(), lane.direction), 2.0f);
}

}  // namespace
}  // namespace platform::traffic::testing
