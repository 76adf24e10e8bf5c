#include "content/city/city_layout.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace content::city {

float RoadLine(int i) { return (static_cast<float>(i) - kBlocks / 2.0f) * kPitch; }
bool FourLane(int i) { return i == 0 || i == kBlocks / 2 || i == kBlocks; }
float RoadHalfWidth(int i) { return (FourLane(i) ? 2 : 1) * kLaneWidth; }
float CityHalfExtent() { return RoadLine(kBlocks) + RoadHalfWidth(kBlocks) + kApron; }

BlockKind KindOf(int bx, int bz) {
  if (bx == 2 && bz == 5) return BlockKind::Park;
  if ((bx == 1 && bz == 2) || (bx == 6 && bz == 6)) return BlockKind::ParkingLot;
  if (bx == 6 && bz == 1) return BlockKind::StuntPark;
  if (bx == kCarParkBlockX && bz == kCarParkBlockZ) return BlockKind::CarPark;
  if (bx == 3 && bz == 3) return BlockKind::Plaza;
  return BlockKind::Buildings;
}

BlockRect BlockArea(int bx, int bz) {
  return {{RoadLine(bx) + RoadHalfWidth(bx), RoadLine(bz) + RoadHalfWidth(bz)},
          {RoadLine(bx + 1) - RoadHalfWidth(bx + 1), RoadLine(bz + 1) - RoadHalfWidth(bz + 1)}};
}

int IntersectionIndex(int i, int j) { return j * (kBlocks + 1) + i; }

namespace {

platform::traffic::RoadGraph BuildGraph() {
  platform::traffic::RoadGraph graph;
  for (int j = 0; j <= kBlocks; ++j)
    for (int i = 0; i <= kBlocks; ++i) graph.AddIntersection({RoadLine(i), 0, RoadLine(j)});
  for (int j = 0; j <= kBlocks; ++j)
    for (int i = 0; i < kBlocks; ++i) {
      const int lanes = FourLane(j) ? 2 : 1;  // a road along X lies on line j
      graph.AddSegment({.from = IntersectionIndex(i, j),
                        .to = IntersectionIndex(i + 1, j),
                        .lanesForward = lanes,
                        .lanesBackward = lanes,
                        .laneWidth = kLaneWidth});
    }
  for (int i = 0; i <= kBlocks; ++i)
    for (int j = 0; j < kBlocks; ++j) {
      const int lanes = FourLane(i) ? 2 : 1;
      graph.AddSegment({.from = IntersectionIndex(i, j),
                        .to = IntersectionIndex(i, j + 1),
                        .lanesForward = lanes,
                        .lanesBackward = lanes,
                        .laneWidth = kLaneWidth});
    }
  // Every block's sidewalk ring, and the plaza block as a whole.
  for (int bz = 0; bz < kBlocks; ++bz)
    for (int bx = 0; bx < kBlocks; ++bx) {
      const BlockRect b = BlockArea(bx, bz);
      const platform::traffic::GroundPolygon outer{
          {{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}}};
      if (KindOf(bx, bz) == BlockKind::Plaza)
        graph.AddPlaza(outer);
      else
        graph.AddSidewalk(outer);
    }
  return graph;
}

// A place in the right-hand lane `lane` of the road along line `line` between crossings
// `from` and `from + 1`, a fraction `t` of the way, heading toward increasing
// coordinates (`forward`) or back.
Place InLane(const std::string& name, bool alongX, int line, int from, float t, bool forward,
             int lane = 0) {
  const auto& graph = CityRoadGraph();
  const int a = alongX ? IntersectionIndex(from, line) : IntersectionIndex(line, from);
  const int b = alongX ? IntersectionIndex(from + 1, line) : IntersectionIndex(line, from + 1);
  int segment = -1;
  for (int s : graph.SegmentsAt(a))
    if (graph.segments()[s].to == b) segment = s;
  const auto pose = graph.Lane(segment, forward, lane, t);
  const float yaw = glm::degrees(std::atan2(pose.direction.x, pose.direction.z));
  return {name, pose.position, yaw};
}

}  // namespace

const platform::traffic::RoadGraph& CityRoadGraph() {
  static const platform::traffic::RoadGraph graph = BuildGraph();
  return graph;
}

std::vector<Place> OfflineSpawnPoints() {
  // On the centre avenues, half a block from the centre, each heading away from it.
  return {InLane("Point0", false, 4, 4, 0.5f, true), InLane("Point1", false, 4, 3, 0.5f, false),
          InLane("Point2", true, 4, 4, 0.5f, true), InLane("Point3", true, 4, 3, 0.5f, false)};
}

std::vector<Place> OnlineSpawnPoints() {
  std::vector<Place> points;
  // Both lanes of both ways on the avenues around the centre, then the ring road: fifteen
  // places no two of which are within a car's length and a half.
  const float ts[] = {0.3f, 0.7f};
  int n = 0;
  for (int from : {3, 4})
    for (bool alongX : {false, true})
      for (float t : ts) {
        if (n >= 8) break;
        points.push_back(InLane("Point" + std::to_string(n++), alongX, 4, from, t, from == 4));
      }
  for (int from : {1, 3, 5, 6})
    for (int line : {0, 8}) {
      if (n >= 15) break;
      points.push_back(InLane("Point" + std::to_string(n++), false, line, from, 0.5f, line == 0));
    }
  return points;
}

std::vector<Place> SpeedCameraPlaces() {
  return {InLane("SpeedCamera1", false, 4, 1, 0.5f, true),
          InLane("SpeedCamera2", true, 4, 6, 0.5f, true),
          InLane("SpeedCamera3", false, 8, 2, 0.5f, true),
          InLane("SpeedCamera4", true, 0, 4, 0.5f, false)};
}

std::vector<Place> ScoreBoxPlaces() {
  std::vector<Place> boxes = {
      InLane("ScoreBox1", true, 2, 1, 0.5f, true), InLane("ScoreBox2", false, 6, 5, 0.4f, true),
      InLane("ScoreBox3", true, 6, 2, 0.6f, false), InLane("ScoreBox4", false, 1, 6, 0.5f, false),
      InLane("ScoreBox5", true, 7, 4, 0.5f, true)};
  // On the car park's roof and in the stunt park, for the riders who go looking.
  const BlockRect roof = BlockArea(kCarParkBlockX, kCarParkBlockZ);
  boxes.push_back({"ScoreBox6",
                   {(roof.min.x + roof.max.x) / 2, kDeckHeights[2], (roof.min.y + roof.max.y) / 2},
                   0});
  const BlockRect stunt = BlockArea(6, 1);
  boxes.push_back({"ScoreBox7", {stunt.max.x - 15, kCurb, stunt.max.y - 15}, 0});
  return boxes;
}

std::vector<Place> ChallengeStartPlaces() {
  const BlockRect carPark = BlockArea(kCarParkBlockX, kCarParkBlockZ);
  const BlockRect stunt = BlockArea(6, 1);
  return {InLane("TimeTrial", false, 8, 0, 0.2f, true),
          {"ParkourTrial", {carPark.min.x + 12, kCurb, carPark.min.y + 6}, 0},
          {"ExplosionTrial", {stunt.min.x + 15, kCurb, stunt.min.y + 15}, 45}};
}

Place LiftPlace() {
  const BlockRect b = BlockArea(kCarParkBlockX, kCarParkBlockZ);
  return {"Lift", {b.max.x - 12, kCurb, b.min.y + 12}, 0};
}

}  // namespace content::city
