#include "platform/painting/decal_hit_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/painting/paintable.h"

namespace platform::painting {
namespace {

// Slab test of the ray against the mesh's bounds, so that a ray passing far from the
// body skips the triangles.
bool MissesBounds(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& origin,
                  const glm::vec3& dir, float maxT) {
  float t0 = 0, t1 = maxT;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(dir[a]) < 1e-12f) {
      if (origin[a] < lo[a] || origin[a] > hi[a]) return true;
      continue;
    }
    float near = (lo[a] - origin[a]) / dir[a], far = (hi[a] - origin[a]) / dir[a];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return true;
  }
  return false;
}

}  // namespace

std::optional<MeshHit> RaycastMesh(const engine::MeshRenderer& renderer, const glm::vec3& origin,
                                   const glm::vec3& direction, float maxDistance) {
  const engine::Mesh* mesh = renderer.mesh.get();
  const float length = glm::length(direction);
  if (!mesh || mesh->indices.size() < 3 || !(length > 0) || !(maxDistance > 0)) return std::nullopt;
  if (!renderer.entity().activeInTree()) return std::nullopt;

  // Into the mesh's own space. The direction is not renormalised there, so the ray
  // parameter stays the world distance even under a non-uniform scale.
  const glm::vec3 worldDir = direction / length;
  const glm::mat4 toLocal = renderer.transform().worldToLocalMatrix();
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(worldDir, 0));
  if (MissesBounds(mesh->boundsMin(), mesh->boundsMax(), o, d, maxDistance)) return std::nullopt;

  const auto& v = mesh->vertices;
  const bool withUV = mesh->uv.size() == v.size();
  std::optional<MeshHit> best;
  float bestT = maxDistance;
  glm::vec3 bestNormal{0.0f};
  for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const std::uint32_t i0 = mesh->indices[i], i1 = mesh->indices[i + 1], i2 = mesh->indices[i + 2];
    if (i0 >= v.size() || i1 >= v.size() || i2 >= v.size()) continue;
    // Möller-Trumbore.
    const glm::vec3 e1 = v[i1] - v[i0], e2 = v[i2] - v[i0];
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) continue;  // parallel or degenerate
    const float inv = 1.0f / det;
    const glm::vec3 s = o - v[i0];
    const float b1 = glm::dot(s, p) * inv;
    if (b1 < 0 || b1 > 1) continue;
    const glm::vec3 q = glm::cross(s, e1);
    const float b2 = glm::dot(d, q) * inv;
    if (b2 < 0 || b1 + b2 > 1) continue;
    const float t = glm::dot(e2, q) * inv;
    if (t < 0 || t > bestT) continue;
    bestT = t;
    MeshHit hit;
    hit.distance = t;
    hit.point = origin + worldDir * t;
    if (withUV) {
      hit.uv = mesh->uv[i0] * (1 - b1 - b2) + mesh->uv[i1] * b1 + mesh->uv[i2] * b2;
      hit.hasUV = true;
    }
    bestNormal = glm::cross(e1, e2);
    best = hit;
  }
  if (best) {
    // Normals go to the world by the inverse transpose of the pose.
    glm::vec3 n = glm::transpose(glm::mat3(toLocal)) * bestNormal;
    n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    best->normal = glm::dot(n, worldDir) > 0 ? -n : n;
  }
  return best;
}

std::optional<MeshHit> DecalHitEmitter::Cast(const engine::Transform& eye) {
  lastHit_.reset();
  hitOn_.Reset(nullptr);
  engine::MeshRenderer* body = target.get();
  if (!body) return std::nullopt;
  lastHit_ = RaycastMesh(*body, eye.position(), eye.forward(), maxDistance);
  if (lastHit_) hitOn_.Reset(body);
  return lastHit_;
}

bool DecalHitEmitter::Emit(const DecalBrush& brush) {
  engine::MeshRenderer* body = target.get();
  // A hit on a body that has since been replaced is no place to paint.
  if (!body || !lastHit_ || !lastHit_->hasUV || hitOn_.get() != body) return false;
  auto* paint = body->Get<Paintable>();
  if (!paint || !paint->active()) return false;
  return paint->canvas().Stamp(brush, lastHit_->uv);
}

}  // namespace platform::painting
