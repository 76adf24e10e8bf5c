#pragma once
// What queries and the step report: ray and shape-cast hits, overlaps, and pairs of
// colliders in contact.
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

namespace engine {

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
  float distance = 0;  // along the ray (or cast) from its origin, metres
  Collider* collider = nullptr;
  ShapeId shape = 0;
  BodyId body = 0;
};

struct OverlapHit {
  Collider* collider = nullptr;
  ShapeId shape = 0;
  BodyId body = 0;
};

// Two shapes whose narrow phase found them touching in the last step (for a trigger:
// overlapping). Seen from `a`: `normal` points from b toward a, `relativeVelocity` is
// b's velocity minus a's at `point` before they met, `impulse` is what the solver
// applied over the step (N·s), zero for triggers.
struct ContactPair {
  ShapeId shapeA = 0, shapeB = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
  glm::vec3 relativeVelocity{0.0f};
  float impulse = 0;
};

}  // namespace engine

namespace engine {

// A contact as a component hears it (OnContactBegin/Stay/Exit).
struct Collision {
  Collider* collider = nullptr;  // the other collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};         // from the other collider toward this one
  glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's, m/s
  glm::vec3 impulse{0.0f};           // on this side over the step, N·s
  Collider* thisCollider = nullptr;  // which of the receiver's colliders it was
};

}  // namespace engine
