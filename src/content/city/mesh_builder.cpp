/*
 * Flat rectangles and rectangle sides are split by Cuts() into equal tiles, which go one by one to
 * AddQuad(). That adds four vertices and six indices to the end of the caller's mesh and shares no
 * vertex between quads, so each face keeps its own normal. Boxes take another path: a finished box
 * is posed and appended by the vehicles' mesh kit.
 */
#include "content/city/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "content/vehicles/mesh_kit.h"

namespace content::city {

void AddQuad(engine::Mesh& mesh, const glm::vec3 (&c)[4], const glm::vec3& normal) {
  // Read before the pushes, so the indices below point at this quad's own corners: with 8 vertices
  // already there, they run from 8 to 11.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    mesh.vertices.push_back(c[i]);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv[i]);
  }
  // Front faces wind so that (b - a) x (c - a) points away from the normal, as Box() does.
  const bool flip = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), normal) > 0;
  if (flip)
    mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  ++mesh.version;
}

namespace {
// Rounds up: 12 m at a tile of 5 gives ceil(2.4) = 3 tiles of 4 m. The small subtraction stops a
// rounding error from adding a tile, and the minimum of 1 keeps the callers from dividing by zero.
int Cuts(float length, float tile) {
  return std::max(1, static_cast<int>(std::ceil(length / tile - 1e-3f)));
}
}  // namespace

void AddFlatRect(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float y, float tile) {
  const int nx = Cuts(max.x - min.x, tile), nz = Cuts(max.y - min.y, tile);
  const float sx = (max.x - min.x) / nx, sz = (max.y - min.y) / nz;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j) {
      const float x0 = min.x + i * sx, z0 = min.y + j * sz;
      AddQuad(mesh, {{x0, y, z0}, {x0 + sx, y, z0}, {x0 + sx, y, z0 + sz}, {x0, y, z0 + sz}},
              {0, 1, 0});
    }
}

void AddRectSides(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float y0, float y1,
                  float tile) {
  const glm::vec3 corner[4] = {
      {min.x, 0, min.y}, {max.x, 0, min.y}, {max.x, 0, max.y}, {min.x, 0, max.y}};
  // Entry k faces out from the edge between corners k and k + 1, so both tables must keep the same
  // order.
  const glm::vec3 outward[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  for (int side = 0; side < 4; ++side) {
    const glm::vec3 a = corner[side], b = corner[(side + 1) % 4];
    const int n = Cuts(glm::distance(a, b), tile);
    for (int k = 0; k < n; ++k) {
      const glm::vec3 p = a + (b - a) * (static_cast<float>(k) / n);
      const glm::vec3 q = a + (b - a) * (static_cast<float>(k + 1) / n);
      AddQuad(mesh, {{p.x, y0, p.z}, {q.x, y0, q.z}, {q.x, y1, q.z}, {p.x, y1, p.z}},
              outward[side]);
    }
  }
}

void AddBox(engine::Mesh& mesh, const glm::vec3& centre, const glm::vec3& size,
            const glm::vec3& eulerDegrees) {
  vehicles::AppendTransformed(mesh, *engine::Mesh::Box(size), vehicles::Pose(centre, eulerDegrees));
}

}  // namespace content::city
