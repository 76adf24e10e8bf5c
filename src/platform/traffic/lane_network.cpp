/*
 * The constructor turns a road graph into straight lane routes trimmed at both intersections, then
 * lists for each the lanes that leave where it arrives, then measures those turns; each stage
 * needs the one before it complete. The queries afterwards only read these tables. Lane numbers
 * passed in and out are positions in lanes_, and exits_ and exitTurnLengths_ run parallel to it.
 * Turns are curves computed on demand from two lanes' ends, while the searches by position all
 * rest on DistanceToLane.
 */
#include "platform/traffic/lane_network.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace platform::traffic {
namespace {

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

// A lane running against the way a vehicle faces counts this much farther (m, about a
// lane's width): of two lanes side by side, the one it faces along comes first.
constexpr float kAgainstHeading = 3.5f;

// Where the lines p + a*s and q + b*u cross in the ground plane; false when parallel.
bool Crossing(glm::vec3 p, glm::vec3 a, glm::vec3 q, glm::vec3 b, glm::vec3* at) {
  // Solves for s by cross products in x and z. With unit directions, lines less than about 0.06
  // degrees apart count as parallel, which keeps the crossing from landing absurdly far away.
  const float denominator = a.x * b.z - a.z * b.x;
  if (std::abs(denominator) < 1e-3f) return false;
  const glm::vec3 d = q - p;
  const float s = (d.x * b.z - d.z * b.x) / denominator;
  *at = p + a * s;
  return true;
}

}  // namespace

LaneNetwork::LaneNetwork(const RoadGraph& graph) {
  for (const Intersection& i : graph.intersections()) intersections_.push_back(i.position);
  // Each intersection's stop lines stand back by half the widest road through it and
  // half a car, so that a waiting car's nose stays out of the crossing road.
  std::vector<float> clearance(intersections_.size(), 0.0f);
  const auto& segments = graph.segments();
  for (const RoadSegment& s : segments)
    for (int end : {s.from, s.to}) clearance[end] = std::max(clearance[end], s.width() / 2 + 3.5f);

  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const RoadSegment& s = segments[i];
    for (bool forward : {true, false}) {
      const int count = forward ? s.lanesForward : s.lanesBackward;
      for (int lane = 0; lane < count; ++lane) {
        const LanePose a = graph.Lane(i, forward, lane, 0), b = graph.Lane(i, forward, lane, 1);
        LaneRoute route;
        route.segment = i;
        route.forward = forward;
        route.lane = lane;
        route.from = forward ? s.from : s.to;
        route.to = forward ? s.to : s.from;
        route.direction = a.direction;
        const float full = glm::distance(a.position, b.position);
        // The 40% cap keeps start before end on short roads. With a clearance of 7 m at both ends,
        // a 100 m lane keeps 86 m, but a 10 m lane gives up 4 m at each end and keeps 2 m.
        const float back = std::min(clearance[route.from], full * 0.4f);
        const float front = std::min(clearance[route.to], full * 0.4f);
        route.start = a.position + a.direction * back;
        route.end = b.position - a.direction * front;
        route.length = std::max(full - back - front, 0.1f);
        lanes_.push_back(route);
      }
    }
  }
  // Runs only once lanes_ is full, since an exit may belong to a segment that comes later. A dead
  // end leaves its list empty.
  exits_.resize(lanes_.size());
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
    const LaneRoute& in = lanes_[i];
    std::vector<int>& out = exits_[i];
    for (int j = 0; j < static_cast<int>(lanes_.size()); ++j) {
      const LaneRoute& next = lanes_[j];
      if (next.from != in.to || next.segment == in.segment) continue;
      out.push_back(j);
    }
    // For an arriving lane 1 and exits numbered 0, 1, 2 the order becomes 1, 0, 2: the stable sort
    // leaves equal differences in lanes_ order.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
      return std::abs(lanes_[a].lane - in.lane) < std::abs(lanes_[b].lane - in.lane);
    });
  }
  // Filled in a local because TurnLength looks in exitTurnLengths_ first: while that member is
  // empty it measures the curve instead of reading an entry not yet written.
  std::vector<std::vector<float>> lengths(lanes_.size());
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i)
    for (int e : exits_[i]) lengths[i].push_back(TurnLength(i, e));
  exitTurnLengths_ = std::move(lengths);
}

glm::vec3 LaneNetwork::TurnPoint(int from, int to, float t) const {
  const LaneRoute& a = lanes_.at(from);
  const LaneRoute& b = lanes_.at(to);
  glm::vec3 corner;
  // Parallel lanes have no corner; the midpoint makes the curve a straight line between the two
  // ends. Otherwise, from (0, 0) heading +z to (7, 7) heading +x in (x, z), the corner is (0, 7)
  // and t = 0.5 gives (1.75, 5.25).
  if (!Crossing(a.end, a.direction, b.start, b.direction, &corner))
    corner = (a.end + b.start) / 2.0f;
  // Crossing carries only the first lane's slope, so the height is replaced; the average makes the
  // curve climb evenly from one end to the other.
  corner.y = (a.end.y + b.start.y) / 2;
  const float u = 1 - t;
  return a.end * (u * u) + corner * (2 * u * t) + b.start * (t * t);
}

float LaneNetwork::TurnLength(int from, int to) const {
  // The drivers ask for it many times a step: the known turns are measured once.
  if (from >= 0 && from < static_cast<int>(exits_.size()) &&
      from < static_cast<int>(exitTurnLengths_.size())) {
    const auto& exits = exits_[from];
    for (std::size_t k = 0; k < exits.size(); ++k)
      if (exits[k] == to) return exitTurnLengths_[from][k];
  }
  // A pair that is not a listed exit is measured here on every call, as the sum of eight chords.
  float length = 0;
  glm::vec3 last = TurnPoint(from, to, 0);
  for (int k = 1; k <= 8; ++k) {
    const glm::vec3 p = TurnPoint(from, to, k / 8.0f);
    length += glm::distance(last, p);
    last = p;
  }
  return length;
}

bool LaneNetwork::TurnsConflict(int fromA, int toA, int fromB, int toB, float clearance) const {
  // Gives 25 points: four on the lane before, 17 on the turn, four on the lane after. Timing plays
  // no part, so turns sharing a lane at either end conflict for any positive clearance.
  auto path = [&](int from, int to) {
    std::vector<glm::vec3> points;
    const LaneRoute& in = lanes_.at(from);
    const LaneRoute& out = lanes_.at(to);
    for (float back = 4; back > 0; back -= 1) points.push_back(in.end - in.direction * back);
    for (int k = 0; k <= 16; ++k) points.push_back(TurnPoint(from, to, k / 16.0f));
    for (float on = 1; on <= 4; on += 1) points.push_back(out.start + out.direction * on);
    return points;
  };
  const auto a = path(fromA, toA), b = path(fromB, toB);
  for (const glm::vec3& p : a)
    for (const glm::vec3& q : b)
      if (glm::length(Flat(p - q)) < clearance) return true;
  return false;
}

float LaneNetwork::DistanceToLane(int index, const glm::vec3& point, float* along) const {
  const LaneRoute& lane = lanes_.at(index);
  const glm::vec3 d = Flat(point - lane.start);
  // The clamp makes a point past an end measure to that end: on a level 86 m lane, a point 90 m
  // along and 3 m aside gives s = 86 and a distance of 5 m.
  const float s = std::clamp(glm::dot(d, Flat(lane.direction)), 0.0f, lane.length);
  if (along) *along = s;
  return glm::length(d - Flat(lane.direction) * s);
}

std::vector<LanePose> LaneNetwork::SpotsNear(const glm::vec3& point, const glm::vec3& heading,
                                             float reach, float rise, float spacing,
                                             float span) const {
  struct Near {
    int lane;
    float along, score;
  };
  std::vector<Near> near;
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
    const LaneRoute& lane = lanes_[i];
    float along = 0;
    const float d = DistanceToLane(i, point, &along);
    if (d > reach || std::abs(lane.start.y + lane.direction.y * along - point.y) > rise) continue;
    const bool against = glm::dot(Flat(heading), lane.direction) < 0;
    // The penalty affects order only, as reach was tested on the plain distance. An opposing lane
    // 1 m away scores 4.5 and comes after a lane 3 m away that runs with the heading.
    near.push_back({i, along, d + (against ? kAgainstHeading : 0.0f)});
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const Near& a, const Near& b) { return a.score < b.score; });
  std::vector<LanePose> spots;
  for (const Near& n : near) {
    const LaneRoute& lane = lanes_[n.lane];
    // With spacing 6 and span 12 the offsets are 0, 6, -6, 12, -12. The spacing must be positive
    // for the loop to advance.
    for (float off = 0; off <= span; off += spacing)
      for (const float side : {1.0f, -1.0f}) {
        const float along = n.along + side * off;
        // Spots beyond the lane are dropped, not clamped, so they don't pile up at its ends.
        if (along >= 0 && along <= lane.length)
          spots.push_back({lane.start + lane.direction * along, lane.direction});
        if (off == 0) break;
      }
  }
  return spots;
}

int LaneNetwork::NearestLane(const glm::vec3& point, const glm::vec3& heading, float* along) const {
  // bestAny ignores heading and serves only when no lane passes the 60 degree test (cosine 0.5).
  int best = -1, bestAny = -1;
  float bestDistance = std::numeric_limits<float>::infinity(), bestAnyDistance = bestDistance;
  const glm::vec3 flatHeading = Flat(heading);
  const float headingLength = glm::length(flatHeading);
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
    const float d = DistanceToLane(i, point);
    if (d < bestAnyDistance) bestAnyDistance = d, bestAny = i;
    // A heading that is zero or points straight up has no direction on the ground, so every lane
    // qualifies.
    const bool along_ =
        headingLength < 1e-3f || glm::dot(flatHeading / headingLength, lanes_[i].direction) > 0.5f;
    if (along_ && d < bestDistance) bestDistance = d, best = i;
  }
  if (best < 0) best = bestAny;
  // Without lanes, `along` is left unwritten.
  if (best >= 0 && along) DistanceToLane(best, point, along);
  return best;
}

}  // namespace platform::traffic
