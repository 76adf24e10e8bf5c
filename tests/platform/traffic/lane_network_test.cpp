#include "platform/traffic/lane_network.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace platform::traffic {
namespace {

// A crossing: four one-lane two-way roads meeting at the origin from N, E, S and W.
struct Crossing {
  RoadGraph graph;
  LaneNetwork network;
  Crossing() {
    const int centre = graph.AddIntersection({0, 0, 0});
    const glm::vec3 arms[] = {{0, 0, 100}, {100, 0, 0}, {0, 0, -100}, {-100, 0, 0}};
    for (const glm::vec3& arm : arms)
      graph.AddSegment({.from = centre, .to = graph.AddIntersection(arm)});
    network = LaneNetwork(graph);
  }
  // The lane arriving at the centre from `arm` (0 N, 1 E, 2 S, 3 W), or leaving towards it.
  int Lane(int arm, bool arriving) const {
    for (int i = 0; i < static_cast<int>(network.lanes().size()); ++i) {
      const LaneRoute& l = network.lane(i);
      if (l.segment == arm && (l.to == 0) == arriving) return i;
    }
    return -1;
  }
};

TEST(LaneNetworkTest, EveryRoadHasALaneEachWayEndingShortOfTheCrossing) {
  Crossing c;
  ASSERT_EQ(c.network.lanes().size(), 8u);
  for (const LaneRoute& lane : c.network.lanes()) {
    // Stop lines stand back from the crossing road, so a waiting car stays out of it.
    const glm::vec3 stop = lane.to == 0 ? lane.end : lane.start;
    EXPECT_GT(glm::length(stop), 1.75f + 3.5f) << lane.segment;
    EXPECT_NEAR(glm::length(lane.end - lane.start), lane.length, 1e-3f);
  }
}

TEST(LaneNetworkTest, ExitsLeadIntoTheOtherRoadsNeverBackTheWayItCame) {
  Crossing c;
  for (int arm = 0; arm < 4; ++arm) {
    const auto& exits = c.network.Exits(c.Lane(arm, true));
    EXPECT_EQ(exits.size(), 3u);
    for (int e : exits) {
      EXPECT_NE(c.network.lane(e).segment, arm);
      EXPECT_EQ(c.network.lane(e).from, 0);
    }
  }
}

TEST(LaneNetworkTest, TurnsThatCrossConflictAndOppositeStraightOnesDoNot) {
  Crossing c;
  const int fromSouth = c.Lane(2, true), fromNorth = c.Lane(0, true), fromWest = c.Lane(3, true);
  const int toNorth = c.Lane(0, false), toSouth = c.Lane(2, false), toEast = c.Lane(1, false);
  const int toWest = c.Lane(3, false);
  struct Case {
    const char* what;
    int fromA, toA, fromB, toB;
    bool conflict;
  };
  const Case cases[] = {
      {"both straight on, opposite ways", fromSouth, toNorth, fromNorth, toSouth, false},
      {"straight on across a straight on", fromSouth, toNorth, fromWest, toEast, true},
      {"a left turn across oncoming straight on", fromSouth, toWest, fromNorth, toSouth, true},
      {"two right turns from opposite sides", fromSouth, toEast, fromNorth, toWest, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c.network.TurnsConflict(k.fromA, k.toA, k.fromB, k.toB, 3), k.conflict) << k.what;
    EXPECT_EQ(c.network.TurnsConflict(k.fromB, k.toB, k.fromA, k.toA, 3), k.conflict) << k.what;
  }
  // A turn starts at its lane's end and finishes at the next lane's start.
  EXPECT_LT(glm::distance(c.network.TurnPoint(fromSouth, toEast, 0), c.network.lane(fromSouth).end),
            1e-3f);
  EXPECT_LT(glm::distance(c.network.TurnPoint(fromSouth, toEast, 1), c.network.lane(toEast).start),
            1e-3f);
}

// Back on the road: spots on the lanes within reach of a point, the nearest lane first
// (of two as near, the one running the way the vehicle faces), each beside the point and
// then out along the lane either way, facing along it; none from beyond the reach or
// from a deck above.
TEST(LaneNetworkTest, SpotsNearAPointLieOnTheNearestLaneFacingAlongIt) {
  Crossing c;
  const int northbound = c.Lane(0, false), southbound = c.Lane(0, true);
  const LaneRoute& lane = c.network.lane(northbound);
  const glm::vec3 beside = lane.start + lane.direction * 40.0f;
  const glm::vec3 out(beside.x > 0 ? 1.0f : -1.0f, 0, 0);  // away from the centre line
  const glm::vec3 centreLine(0, 0, beside.z);
  struct Case {
    const char* what;
    glm::vec3 point, heading;
    int lane;  // the first spot's, -1 for none
  };
  const Case cases[] = {
      {"on the sidewalk facing its wall", beside + out * 4.0f, out, northbound},
      {"on the centre line facing south", centreLine, {0, 0, -1}, southbound},
      {"on the centre line facing north", centreLine, {0, 0, 1}, northbound},
      {"beyond the reach", beside + out * 12.0f, out, -1},
      {"on a deck above", beside + glm::vec3(0, 4.5f, 0), out, -1},
  };
  for (const Case& k : cases) {
    const auto spots = c.network.SpotsNear(k.point, k.heading, 8, 2, 3, 9);
    if (k.lane < 0) {
      EXPECT_TRUE(spots.empty()) << k.what;
      continue;
    }
    ASSERT_FALSE(spots.empty()) << k.what;
    const LaneRoute& expected = c.network.lane(k.lane);
    EXPECT_EQ(spots[0].direction, expected.direction) << k.what;
    EXPECT_LT(c.network.DistanceToLane(k.lane, spots[0].position), 1e-3f) << k.what;
    EXPECT_NEAR(spots[0].position.z, k.point.z, 1e-3f) << k.what;
  }
  // Beside the point, then 3, 6 and 9 m either way along the lane, then the next lane.
  const auto spots = c.network.SpotsNear(beside + out * 4.0f, out, 8, 2, 3, 9);
  ASSERT_EQ(spots.size(), 14u);
  const float alongs[] = {0, 3, -3, 6, -6, 9, -9};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(spots[i].position.z, beside.z + alongs[i] * lane.direction.z, 1e-3f) << i;
    EXPECT_EQ(spots[i].direction, lane.direction) << i;
  }
  EXPECT_EQ(spots[7].direction, c.network.lane(southbound).direction);
}

}  // namespace
}  // namespace platform::traffic
