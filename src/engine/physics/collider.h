#pragma once
// Colliders and rigid bodies as data the physics backend reads. Shapes are in the
// object's local space.
#include <glm/vec3.hpp>

#include "engine/object.h"

namespace engine {

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };
  Shape shape = Shape::Box;
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box extents; a sphere uses size.x as its radius
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
  glm::vec3 centerOfMass{0.0f};
};

}  // namespace engine
