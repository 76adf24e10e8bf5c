/*
 * Static wrappers that prepare arguments and hand them to the current engine's physics server.
 * Casts first turn the direction into a unit vector, as the server requires, and report a miss
 * without asking the server when it has no usable length. Layer changes go through the physics
 * world, while reads go straight to the server.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

QueryFilter Filter(int layerMask, bool hitTriggers) {
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = hitTriggers;
  return f;
}

// Writes `out` only on success. The negated test also rejects a NaN length, which `length <=
// 1e-12f` would let through. A direction of (0, 0, 5) becomes (0, 0, 1), so maxDistance stays in
// metres whatever the caller's vector length.
bool Unit(const glm::vec3& direction, glm::vec3* out) {
  const float length = glm::length(direction);
  if (!(length > 1e-12f)) return false;
  *out = direction / length;
  return true;
}

}  // namespace

PhysicsServer& Physics::server() { return Engine::instance().physics(); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                      float maxDistance, int layerMask, bool hitTriggers) {
  glm::vec3 unit;
  if (!Unit(direction, &unit)) return false;
  RaycastHit local;
  // The caller may pass null when only the yes or no matters; the server still gets a real
  // RaycastHit to fill.
  return server().Raycast(origin, unit, maxDistance, hit ? hit : &local,
                          Filter(layerMask, hitTriggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask, bool hitTriggers) {
  glm::vec3 unit;
  if (!Unit(direction, &unit)) return {};
  return server().RaycastAll(origin, unit, maxDistance, Filter(layerMask, hitTriggers));
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit* hit, float maxDistance, int layerMask, bool hitTriggers) {
  glm::vec3 unit;
  if (!Unit(direction, &unit)) return false;
  RaycastHit local;
  return server().SphereCast(origin, radius, unit, maxDistance, hit ? hit : &local,
                             Filter(layerMask, hitTriggers));
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> out;
  // Shapes without a collider are dropped and first-seen order is kept: hits on A, B, A return A,
  // B.
  for (const OverlapHit& h : server().OverlapSphere(center, radius, Filter(layerMask, hitTriggers)))
    if (h.collider && std::find(out.begin(), out.end(), h.collider) == out.end())
      out.push_back(h.collider);
  return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  CurrentPhysicsWorld().SetLayersCollide(a, b, !ignore);
}

// A layer outside 0 to 31 reads as ignored, because LayersCollide answers false for it.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !server().LayersCollide(a, b); }

}  // namespace engine
