#pragma once
// A small town for the traffic's tests: a 3 x 3 grid of intersections 100 m apart with
// two-way roads (the middle avenue four lanes), a flat ground under it, and the traffic
// system driving cars built as the driving tests build them.
#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/driving_fixture.h"

namespace platform::traffic::testing {

class TrafficTest : public platform::testing::DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    engine::Random::InitState(1234);
    // The driving tests' ground is a strip along +Z: widen it under the whole town.
    for (int x = -4; x <= 4; ++x)
      for (int z = -3; z <= 7; ++z)
        if (std::abs(x) > 1 || z > 49)
          Box("Ground", {x * 40.0f, -0.5f, z * 40.0f}, {40, 1, 40}, 0.9f);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) graph.AddIntersection({i * 100.0f - 100, 0, j * 100.0f});
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const int lanes = i == 1 || j == 1 ? 2 : 1;
        if (i < 2)
          graph.AddSegment({.from = j * 3 + i,
                            .to = j * 3 + i + 1,
                            .lanesForward = lanes,
                            .lanesBackward = lanes});
        if (j < 2)
          graph.AddSegment({.from = j * 3 + i,
                            .to = (j + 1) * 3 + i,
                            .lanesForward = lanes,
                            .lanesBackward = lanes});
      }
    auto& root = engine::Scenes::Active()->CreateRoot("TrafficSystem");
    system = &root.Add<TrafficSystem>();
    system->SetRoads(graph);
  }

  // A car on `lane`, `along` metres in, driven by the system.
  TrafficVehicle& CarOnLane(int lane, float along) {
    const LaneRoute& route = system->network().lane(lane);
    auto built = Make(VehicleType::Car, VehicleHandling{},
                      route.start + route.direction * along + glm::vec3(0, 0.1f, 0));
    auto& car = built.driver->entity().Add<TrafficVehicle>();
    built.driver->entity().name = "TrafficCar";
    system->Add(car);
    system->Place(car, lane, along);
    return car;
  }

  // `count` cars spread over the lanes, each at least 20 m from the others.
  void Populate(int count) {
    const auto& lanes = system->network().lanes();
    for (int n = 0; n < count; ++n) {
      const int lane = n % static_cast<int>(lanes.size());
      const float along = 10 + 35.0f * static_cast<float>(n / lanes.size());
      CarOnLane(lane, std::min(along, lanes[lane].length - 10));
    }
  }

  RoadGraph graph;
  TrafficSystem* system = nullptr;
};

// Whether two cars' footprints (boxes of half-width `w` and half-length `l` about
// their centres, in the ground plane) overlap: separating axes of the two rectangles.
inline bool FootprintsOverlap(const engine::Transform& a, const engine::Transform& b, float w,
                              float l) {
  const glm::vec2 ca(a.position().x, a.position().z), cb(b.position().x, b.position().z);
  auto axes = [](const engine::Transform& t) {
    glm::vec2 f(t.forward().x, t.forward().z);
    f = glm::length(f) > 1e-3f ? glm::normalize(f) : glm::vec2(0, 1);
    return std::pair{f, glm::vec2(f.y, -f.x)};
  };
  const auto [fa, ra] = axes(a);
  const auto [fb, rb] = axes(b);
  for (const glm::vec2 axis : {fa, ra, fb, rb}) {
    auto extent = [&](glm::vec2 f, glm::vec2 r) {
      return std::abs(glm::dot(f, axis)) * l + std::abs(glm::dot(r, axis)) * w;
    };
    if (std::abs(glm::dot(cb - ca, axis)) > extent(fa, ra) + extent(fb, rb)) return false;
  }
  return true;
}

}  // namespace platform::traffic::testing
