/*
 * Checks lane positions, road lookup, segment validation and polygon containment on a tiny road
 * graph. Fixture builds one two-way road and one one-way road from a shared corner, and each test
 * that needs roads makes its own copy, so no state passes between tests.
 */
#include "platform/traffic/road_graph.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace platform::traffic {
namespace {

// One two-way road of one lane each way running north, and a one-way road of two lanes
// running east from its start.
struct Fixture {
  RoadGraph graph;
  int north = -1, east = -1;
  Fixture() {
    // The tests use literal ids and rely on this order: a is 0, b is 1 and c is 2.
    const int a = graph.AddIntersection({0, 0, 0});
    const int b = graph.AddIntersection({0, 0, 100});
    const int c = graph.AddIntersection({100, 0, 0});
    north = graph.AddSegment({.from = a, .to = b, .lanesForward = 1, .lanesBackward = 1});
    east = graph.AddSegment({.from = a, .to = c, .lanesForward = 2, .lanesBackward = 0});
  }
};

TEST(RoadGraphTest, LanesKeepRightOfTheirTravelAndOneWayLanesStraddleTheCentre) {
  Fixture f;
  struct Case {
    int segment;
    bool forward;
    int lane;
    float t;
    glm::vec3 position, direction;
  };
  // Here t runs along the lane's own travel, so southbound 0.25 is 25 m from the north end, at z =
  // 75. The one-way road's lane 0 is the left one and lane 1 the right.
  const Case cases[] = {
      {f.north, true, 0, 0.5f, {1.75f, 0, 50}, {0, 0, 1}},      // northbound: east side
      {f.north, false, 0, 0.25f, {-1.75f, 0, 75}, {0, 0, -1}},  // southbound: west side
      {f.east, true, 0, 0.5f, {50, 0, 1.75f}, {1, 0, 0}},       // eastbound: +X's right is -Z
      {f.east, true, 1, 0.5f, {50, 0, -1.75f}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const LanePose pose = f.graph.Lane(c.segment, c.forward, c.lane, c.t);
    EXPECT_LT(glm::distance(pose.position, c.position), 1e-4f)
        << c.segment << " " << c.forward << " " << c.lane << " at " << pose.position.x << ","
        << pose.position.z;
    EXPECT_LT(glm::distance(pose.direction, c.direction), 1e-4f);
  }
}

TEST(RoadGraphTest, KnowsWhatLiesOnItsRoads) {
  Fixture f;
  // Two 3.5 m lanes centred on x = 0 reach to 3.5, so 3.4 is on the road and 3.6 is off it.
  EXPECT_TRUE(f.graph.OnRoad({3.4f, 0, 50}));
  EXPECT_FALSE(f.graph.OnRoad({3.6f, 0, 50}));
  EXPECT_EQ(f.graph.SegmentsAt(0).size(), 2u);
  EXPECT_TRUE(f.graph.segments()[f.east].oneWay());
  EXPECT_FLOAT_EQ(f.graph.segments()[f.east].width(), 7);
}

TEST(RoadGraphTest, RefusesSegmentsThatJoinNothing) {
  Fixture f;
  // Intersection 7 does not exist in the fixture; the next call joins an intersection to itself.
  EXPECT_THROW(f.graph.AddSegment({.from = 0, .to = 7}), std::invalid_argument);
  EXPECT_THROW(f.graph.AddSegment({.from = 1, .to = 1}), std::invalid_argument);
  EXPECT_THROW(f.graph.AddSegment({.from = 0, .to = 1, .lanesForward = 0}), std::invalid_argument);
}

TEST(RoadGraphTest, PolygonsContainTheirInsideOnly) {
  const GroundPolygon square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  EXPECT_TRUE(Contains(square, {5, 5}));
  EXPECT_FALSE(Contains(square, {11, 5}));
  // A polygon without corners contains nothing, not even the origin.
  EXPECT_FALSE(Contains(GroundPolygon{}, {0, 0}));
}

}  // namespace
}  // namespace platform::traffic
