#pragma once
// The lanes of a road graph as waypoint routes for traffic: every lane of every segment
// (both directions), cut back from each intersection by the width of the crossing
// roads, and the turns that join a lane's end to the lanes leaving its intersection.
// Metres, Y up. Built once from a graph and then read only; copy freely.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/traffic/road_graph.h"

namespace platform::traffic {

struct LaneRoute {
  int segment = 0;
  bool forward = true;
  int lane = 0;  // 0 nearest the centre line
  int from = 0;  // intersection it leaves
  int to = 0;    // intersection it arrives at (where its stop line is)
  glm::vec3 start{0.0f}, end{0.0f};
  glm::vec3 direction{0, 0, 1};  // unit
  float length = 0;
};

class LaneNetwork {
 public:
  LaneNetwork() = default;
  explicit LaneNetwork(const RoadGraph& graph);

  const std::vector<LaneRoute>& lanes() const { return lanes_; }
  const LaneRoute& lane(int index) const { return lanes_.at(index); }
  const glm::vec3& intersection(int index) const { return intersections_.at(index); }

  // The lanes a car at the end of `lane` may turn into (never straight back), nearest
  // the same lane number first.
  const std::vector<int>& Exits(int lane) const { return exits_.at(lane); }
  // A point of the turn from the end of `from` to the start of `to`, t in 0..1: a
  // quadratic curve through the corner the two lanes' lines meet at.
  glm::vec3 TurnPoint(int from, int to, float t) const;
  float TurnLength(int from, int to) const;
  // Whether cars taking the two turns (each from a lane's end into another lane) would
  // come closer than `clearance` metres between their centres anywhere on them, a few
  // metres of the lanes before and after included.
  bool TurnsConflict(int fromA, int toA, int fromB, int toB, float clearance) const;

  // The lane nearest `point` running within 60 degrees of `heading` (any lane when none
  // does), and how far along it the point lies (clamped to the lane); -1 when empty.
  int NearestLane(const glm::vec3& point, const glm::vec3& heading, float* along = nullptr) const;
  // Distance in the ground plane from `point` to the lane's line, and how far along.
  float DistanceToLane(int lane, const glm::vec3& point, float* along = nullptr) const;

  // Places to put a vehicle back on the road near `point`: on each lane within `reach`
  // of it in the ground plane and `rise` of its height, the point beside it, then others
  // `spacing` apart either way as far as `span`, each facing along its lane. Lanes come
  // nearest first, one running against `heading` counting a lane's width farther.
  std::vector<LanePose> SpotsNear(const glm::vec3& point, const glm::vec3& heading, float reach,
                                  float rise, float spacing, float span) const;

 private:
  std::vector<LaneRoute> lanes_;
  std::vector<glm::vec3> intersections_;
  std::vector<std::vector<int>> exits_;
  std::vector<std::vector<float>> exitTurnLengths_;  // beside exits_, measured once
};

}  // namespace platform::traffic
