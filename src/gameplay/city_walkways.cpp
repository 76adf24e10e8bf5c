#include "gameplay/city_walkways.h"

#include <glm/geometric.hpp>

namespace gravelon {
namespace {

using platform::navigation::WalkableGeometry;
using platform::traffic::GroundPolygon;

glm::vec3 At(const glm::vec2& p, float height) { return {p.x, height, p.y}; }

// A fan: the plazas and the park are convex.
void Fill(WalkableGeometry& out, const GroundPolygon& polygon, float height) {
  const int first = static_cast<int>(out.vertices.size());
  for (const glm::vec2& p : polygon.points) out.vertices.push_back(At(p, height));
  for (int i = 1; i + 1 < static_cast<int>(polygon.points.size()); ++i)
    out.triangles.insert(out.triangles.end(), {first, first + i, first + i + 1});
}

// One quad along each edge, reaching `width` inward; the corners overlap, which the
// voxel build merges.
void Ring(WalkableGeometry& out, const GroundPolygon& polygon, float width, float height) {
  const auto& pts = polygon.points;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    if (glm::distance(a, b) < 1e-4f) continue;
    const glm::vec2 along = glm::normalize(b - a);
    const glm::vec2 inward(-along.y, along.x);  // left of the edge: inside, counter-clockwise
    out.AddQuad(At(a, height), At(b, height), At(b + inward * width, height),
                At(a + inward * width, height));
  }
}

}  // namespace

WalkableGeometry CityWalkways(const platform::traffic::RoadGraph& graph, float sidewalkWidth,
                              float height, const std::vector<GroundPolygon>& openGround) {
  WalkableGeometry out;
  for (const GroundPolygon& p : graph.sidewalks()) Ring(out, p, sidewalkWidth, height);
  for (const GroundPolygon& p : graph.plazas()) Fill(out, p, height);
  for (const GroundPolygon& p : openGround) Fill(out, p, height);
  return out;
}

}  // namespace gravelon
