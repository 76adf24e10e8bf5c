#pragma once
// The road network of a city as data: intersections joined by road segments with their
// lanes, plus the sidewalk and plaza areas people walk on. The city's content fills it;
// traffic, pedestrians and the minimap read it. Positions are world metres (Y up), the
// polygons lie in the ground plane as (x, z). A graph is a plain value: copy it freely.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace platform::traffic {

struct Intersection {
  glm::vec3 position{0.0f};
};

// A road from one intersection to another. "Forward" lanes run from `from` to `to`; a
// one-way road has no backward lanes. Lanes are numbered from the centre line outward.
struct RoadSegment {
  int from = 0, to = 0;
  int lanesForward = 1;
  int lanesBackward = 1;
  float laneWidth = 3.5f;  // metres
  bool oneWay() const { return lanesBackward == 0; }
  float width() const { return laneWidth * static_cast<float>(lanesForward + lanesBackward); }
};

struct GroundPolygon {
  std::vector<glm::vec2> points;  // (x, z), counter-clockwise seen from above
};

// Where a lane is at some point along its segment, and which way it runs.
struct LanePose {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0, 0, 1};  // unit, along the lane's travel
};

class RoadGraph {
 public:
  int AddIntersection(const glm::vec3& position);
  // Returns the segment's index; both ends must be intersections already added.
  int AddSegment(const RoadSegment& segment);
  void AddSidewalk(GroundPolygon polygon) { sidewalks_.push_back(std::move(polygon)); }
  void AddPlaza(GroundPolygon polygon) { plazas_.push_back(std::move(polygon)); }

  const std::vector<Intersection>& intersections() const { return intersections_; }
  const std::vector<RoadSegment>& segments() const { return segments_; }
  const std::vector<GroundPolygon>& sidewalks() const { return sidewalks_; }
  const std::vector<GroundPolygon>& plazas() const { return plazas_; }

  // The segments that start or end at an intersection.
  std::vector<int> SegmentsAt(int intersection) const;
  // The centre of `lane` (0 = nearest the centre line) of the forward (`forward` true) or
  // backward lanes, at `t` of the way along the lane's own travel (0 at its start).
  LanePose Lane(int segment, bool forward, int lane, float t) const;
  // Whether `point` (x, z) lies on some segment's carriageway.
  bool OnRoad(const glm::vec3& point) const;

 private:
  std::vector<Intersection> intersections_;
  std::vector<RoadSegment> segments_;
  std::vector<GroundPolygon> sidewalks_, plazas_;
};

// Whether (x, z) lies inside a polygon (even-odd rule).
bool Contains(const GroundPolygon& polygon, const glm::vec2& point);

}  // namespace platform::traffic
