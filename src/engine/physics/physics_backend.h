#pragma once
// The seam to a physics engine. The engine steps the backend after FixedUpdate and
// dispatches the contacts it collected once the step is over, so the world is never
// changed while it steps. The null backend (the default) has no bodies: nothing
// collides and ray casts miss.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/object.h"

namespace engine {

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
  glm::vec3 relativeVelocity{0.0f};
};

struct ContactEvent {
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  Kind kind;
  Handle<Collider> a, b;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
  glm::vec3 relativeVelocity{0.0f};
};

class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  virtual void Step(float /*seconds*/) {}
  virtual bool Raycast(const glm::vec3& /*origin*/, const glm::vec3& /*direction*/,
                       float /*maxDistance*/, RaycastHit* /*hit*/, int /*layerMask*/ = ~0) {
    return false;
  }
  // Contacts of the last step; the engine dispatches them to both sides.
  virtual std::vector<ContactEvent> TakeContacts() { return {}; }
};

class Physics {
 public:
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                      float maxDistance = 1e9f, int layerMask = ~0);
};

}  // namespace engine
