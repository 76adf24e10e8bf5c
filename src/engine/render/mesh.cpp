/*
 * Computes bounds, merges meshes and generates basic shapes as indexed triangles. Vertices,
 * normals and uv run in parallel, one entry per vertex, and three indices make a triangle. The
 * shapes repeat vertices wherever a normal or texture coordinate must differ at the same position.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

glm::vec3 Mesh::boundsMin() const {
  // An empty mesh reports zero for both bounds, the same as a single point at the origin.
  if (vertices.empty()) return glm::vec3(0.0f);
  // Starts from a real vertex, as starting from zero would stretch the bounds of an off-centre
  // mesh to the origin.
  glm::vec3 m = vertices[0];
  for (auto& v : vertices) m = glm::min(m, v);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices[0];
  for (auto& v : vertices) m = glm::max(m, v);
  return m;
}

void Mesh::Append(const Mesh& o, const glm::vec3& offset) {
  // Taken before any vertex is added. With 4 vertices already here, the other mesh's index 2
  // becomes 6.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (auto& v : o.vertices) vertices.push_back(v + offset);
  // Moving a mesh does not turn it, so the normals are copied unchanged.
  normals.insert(normals.end(), o.normals.begin(), o.normals.end());
  uv.insert(uv.end(), o.uv.begin(), o.uv.end());
  for (auto i : o.indices) indices.push_back(base + i);
  ++version;
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each face gets four vertices of its own, 24 in all, so that its normal stays flat up to the
  // edges.
  for (const auto& normal : n) {
    // Two axes spanning the face.
    glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(normal, u);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      // The sum is a corner of a cube from -1 to 1, scaled per axis by the half size. For size (2,
      // 4, 6), the +X face and corner (1, -1), (1, 1, -1) becomes (1, 2, -3).
      m->vertices.push_back((normal + u * c.x + v * c.y) * h);
      m->normals.push_back(normal);
      m->uv.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
    }
    m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float width, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  // Fewer than three segments would enclose no area.
  segments = std::max(segments, 3);
  const float hw = width * 0.5f;
  for (int side = 0; side < 2; ++side) {  // the two caps
    const float x = side ? hw : -hw;
    const glm::vec3 normal(side ? 1.0f : -1.0f, 0, 0);
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({x, 0, 0});
    m->normals.push_back(normal);
    m->uv.push_back({0.5f, 0.5f});
    // The last rim point repeats the first, so the index loop below needs no wrap-around: 24
    // segments make 25 points.
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * 3.14159265f * i / segments;
      m->vertices.push_back({x, std::cos(a) * radius, std::sin(a) * radius});
      m->normals.push_back(normal);
      m->uv.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      // The rim starts right after the centre vertex. With 24 segments the last triangle uses
      // centre + 24 and centre + 25, the repeated point.
      const std::uint32_t a = centre + 1 + i, b = centre + 2 + i;
      if (side)
        m->indices.insert(m->indices.end(), {centre, a, b});
      else
        m->indices.insert(m->indices.end(), {centre, b, a});
    }
  }
  // The wall has its own vertices because its normals point outwards from the axis, while those of
  // the caps point along it.
  const auto base = static_cast<std::uint32_t>(m->vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * 3.14159265f * i / segments;
    const glm::vec3 dir(0, std::cos(a), std::sin(a));
    for (int side = 0; side < 2; ++side) {
      m->vertices.push_back(glm::vec3(side ? hw : -hw, 0, 0) + dir * radius);
      m->normals.push_back(dir);
      m->uv.push_back({static_cast<float>(side), static_cast<float>(i) / segments});
    }
  }
  for (int i = 0; i < segments; ++i) {
    // Vertices come in pairs, -X then +X, so a and b are this step's pair, c and d the next one's.
    // For i = 2 they are base + 4 to base + 7.
    const std::uint32_t a = base + i * 2, b = a + 1, c = a + 2, d = a + 3;
    m->indices.insert(m->indices.end(), {a, b, d, a, d, c});
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * 3.14159265f * s / segments;
      // A unit vector, so it serves as the normal and, times the radius, as the position. phi runs
      // from the +Y pole down to -Y.
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // A row holds segments + 1 vertices, and b lies one row below a: with 24 segments, r = 1 and
      // s = 2 give a = 27, b = 52. In the top row a and a + 1 are both the pole, so the first
      // triangle there has no area.
      const std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
      m->indices.insert(m->indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float sx, float sz) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const float hx = sx * 0.5f, hz = sz * 0.5f;
  m->vertices = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
  m->normals.assign(4, {0, 1, 0});
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 2, 1, 0, 3, 2};
  return m;
}

}  // namespace engine
