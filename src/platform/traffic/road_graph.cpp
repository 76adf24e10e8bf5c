/*
 * Stores intersections and segments in append-only lists, so an index handed out stays valid, and
 * derives lane positions and road coverage from them on request. Segments refer to intersections
 * by index, which AddSegment checks once so that the later lookups can index directly.
 */
#include "platform/traffic/road_graph.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace platform::traffic {
namespace {

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

// Distance from p to the segment a-b in the plane, and where along it (0..1).
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float* along = nullptr) {
  const glm::vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  // A segment of zero length has no direction to project on, so the distance is taken to a.
  const float t =
      lengthSquared > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0;
  if (along) *along = t;
  return glm::length(p - (a + ab * t));
}

}  // namespace

int RoadGraph::AddIntersection(const glm::vec3& position) {
  intersections_.push_back({position});
  return static_cast<int>(intersections_.size()) - 1;
}

int RoadGraph::AddSegment(const RoadSegment& segment) {
  const int count = static_cast<int>(intersections_.size());
  // At least one forward lane is required, so a one-way road must be entered with `from` at its
  // start. The throw comes before the push and leaves the graph unchanged.
  if (segment.from < 0 || segment.from >= count || segment.to < 0 || segment.to >= count ||
      segment.from == segment.to || segment.lanesForward < 1 || segment.lanesBackward < 0)
    throw std::invalid_argument("road segment between unknown intersections or without lanes");
  segments_.push_back(segment);
  return static_cast<int>(segments_.size()) - 1;
}

std::vector<int> RoadGraph::SegmentsAt(int intersection) const {
  std::vector<int> found;
  for (int i = 0; i < static_cast<int>(segments_.size()); ++i)
    if (segments_[i].from == intersection || segments_[i].to == intersection) found.push_back(i);
  return found;
}

LanePose RoadGraph::Lane(int segment, bool forward, int lane, float t) const {
  const RoadSegment& s = segments_.at(segment);
  glm::vec3 start = intersections_[s.from].position, end = intersections_[s.to].position;
  // Swapping the ends makes t and the right-hand side follow the backward lane's own travel.
  if (!forward) std::swap(start, end);
  const glm::vec3 direction = glm::normalize(end - start);
  // Traffic keeps right: the lanes lie to the right of the direction of travel (+X is
  // right of +Z with Y up).
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), direction));
  // With no lanes the other way, a one-way road's lanes straddle the centre line.
  const float firstOffset = s.oneWay() ? -s.width() / 2 + s.laneWidth / 2 : s.laneWidth / 2;
  // With two 3.5 m lanes forward, a one-way road puts them at -1.75 and 1.75 m; with lanes both
  // ways they lie at 1.75 and 5.25 m.
  const float offset = firstOffset + s.laneWidth * static_cast<float>(lane);
  return {start + (end - start) * t + right * offset, direction};
}

// Height is ignored, and the road reaches half its width past each end, because the distance there
// is to the end point.
bool RoadGraph::OnRoad(const glm::vec3& point) const {
  for (const RoadSegment& s : segments_)
    if (DistanceToSegment(Flat(point), Flat(intersections_[s.from].position),
                          Flat(intersections_[s.to].position)) <= s.width() / 2)
      return true;
  return false;
}

bool Contains(const GroundPolygon& polygon, const glm::vec2& point) {
  bool inside = false;
  const auto& p = polygon.points;
  // Each edge crossed by a ray towards +x flips the result. An edge counts only with one end above
  // the point's y and the other not, which skips level edges, avoids dividing by zero and counts a
  // shared corner once. In a square from 0 to 4, (1, 2) crosses only the edge at x = 4 and is
  // inside. For an empty polygon j wraps around, but the loop never runs.
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > point.y) != (p[j].y > point.y) &&
        point.x < (p[j].x - p[i].x) * (point.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  return inside;
}

}  // namespace platform::traffic
