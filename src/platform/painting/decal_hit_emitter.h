#pragma once
// Finds where a view ray meets a painted body and stamps a decal brush there. The
// test is against the renderer's own triangles rather than a physics collider, so a
// stamp lands on the texture point the player sees, and it works without a physics
// backend.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/object.h"
#include "engine/render/renderer.h"
#include "platform/painting/decal_brush.h"

namespace platform::painting {

struct MeshHit {
  glm::vec3 point{0.0f};      // world space
  glm::vec3 normal{0, 1, 0};  // world space, unit, facing the ray's origin
  float distance = 0;         // along the ray, world units
  glm::vec2 uv{0.0f};         // texture point, interpolated across the triangle
  bool hasUV = false;         // the mesh carries texture coordinates
};

// The nearest triangle of `renderer`'s mesh (in its world pose) hit by the ray from
// `origin` along `direction` within `maxDistance`. Both faces of a triangle count.
std::optional<MeshHit> RaycastMesh(const engine::MeshRenderer& renderer, const glm::vec3& origin,
                                   const glm::vec3& direction, float maxDistance);

class DecalHitEmitter : public engine::Component {
 public:
  // The body that is aimed at and painted: its mesh for the ray, its Paintable for
  // the stamp.
  engine::Handle<engine::MeshRenderer> target;
  float maxDistance = 2000;

  // Casts from `eye` along its forward direction. A miss keeps nothing.
  std::optional<MeshHit> Cast(const engine::Transform& eye);
  // The last hit on the current target, if the last cast hit it.
  const std::optional<MeshHit>& lastHit() const { return lastHit_; }

  // Stamps `brush` at the last hit's texture point on the target's active Paintable.
  // True when pixels changed (the stamp is then one undo step of the canvas).
  bool Emit(const DecalBrush& brush);

 private:
  std::optional<MeshHit> lastHit_;
  engine::Handle<engine::MeshRenderer> hitOn_;  // the renderer the last hit belongs to
};

}  // namespace platform::painting
