#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "platform/minimap/minimap.h"
#include "platform/traffic/road_graph.h"

namespace {

// Two 7 m roads crossing at the origin, one along Z and one along X, and a car there.
class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const int south = roads.AddIntersection({0, 0, -400}),
              north = roads.AddIntersection({0, 0, 400});
    const int west = roads.AddIntersection({-400, 0, 0}), east = roads.AddIntersection({400, 0, 0});
    roads.AddSegment({.from = south, .to = north});
    roads.AddSegment({.from = west, .to = east});
    engine::Scenes::Register(0, "T", [this](engine::Scene& s) {
      car = &s.CreateRoot("Car");
      map = &s.CreateRoot("Map").Add<platform::Minimap>();
      map->roads = &roads;
      map->SetTarget(car);
    });
    engine.Boot();
  }

  // Whether the map's pixel (x, y) is road grey rather than the dark background.
  bool Road(float x, float y) const {
    return map->texture()
               ->GetPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)))
               .r > 0.7f;
  }

  platform::traffic::RoadGraph roads;
  engine::Engine engine;
  engine::Entity* car = nullptr;
  platform::Minimap* map = nullptr;
};

// The map turns with the car: each road is an unbroken band through the middle at the
// angle the car sees it, as wide as the road, with background beside it.
TEST_F(MinimapTest, EachRoadIsAnUnbrokenBandTurnedWithTheCar) {
  for (const float yaw : {0.0f, 90.0f, 30.0f, -135.0f, 200.0f}) {
    car->transform().localRotation = engine::EulerToQuat({0, yaw, 0});
    map->Paint();
    const float middle = map->size / 2.0f;
    const float halfWidth = 3.5f * map->size / (2 * map->radius);  // pixels
    // On the map, +Z runs at (-sin yaw, cos yaw) and +X at (cos yaw, sin yaw).
    const float s = std::sin(glm::radians(yaw)), c = std::cos(glm::radians(yaw));
    for (const glm::vec2 along : {glm::vec2(-s, c), glm::vec2(c, s)}) {
      const glm::vec2 across(-along.y, along.x);
      for (float t = 8; t < middle - 4; t += 1)  // past the arrow to near the edge
        for (const float side : {-1.0f, 1.0f}) {
          const glm::vec2 on = glm::vec2(middle) + along * (side * t);
          ASSERT_TRUE(Road(on.x, on.y)) << "yaw " << yaw << " at " << side * t;
          for (const float beside : {-1.0f, 1.0f}) {
            const glm::vec2 edge = on + across * (beside * (halfWidth - 1));
            const glm::vec2 off = on + across * (beside * (halfWidth + 3));
            EXPECT_TRUE(Road(edge.x, edge.y)) << "yaw " << yaw << " at " << side * t;
            if (t > halfWidth + 6)  // clear of the other road
              EXPECT_FALSE(Road(off.x, off.y)) << "yaw " << yaw << " at " << side * t;
          }
        }
    }
  }
}

TEST_F(MinimapTest, RoadsBeyondItsReachLeaveTheMapDark) {
  car->transform().localPosition = {300, 0, 300};  // 300 m from either road, 150 m shown
  map->Paint();
  for (int y = 0; y < map->size; y += 7)
    for (int x = 0; x < map->size; x += 7) {
      if (std::abs(x - map->size / 2) < 6 && std::abs(y - map->size / 2) < 6) continue;
      EXPECT_FALSE(Road(static_cast<float>(x), static_cast<float>(y))) << x << "," << y;
    }
}

}  // namespace
