#pragma once
// A joint between this object's Rigidbody and another (or the world), for ragdolls
// and hinged parts. The anchor and axis are in this object's local space and are read
// when the joint is made: on enable, or at the first step both bodies exist. Change
// the fields, then Rebuild().
#include <glm/vec3.hpp>

#include "engine/object.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody;

class Joint : public Component {
 public:
  JointType type = JointType::Fixed;
  Handle<Rigidbody> connectedBody;  // empty: the world
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1, 0, 0};  // hinge axis, or the cone's twist axis
  bool useLimits = true;
  float lowerAngle = -45, upperAngle = 45;                 // hinge, degrees
  float swingSpan1 = 30, swingSpan2 = 30, twistSpan = 20;  // cone-twist, degrees
  bool enableCollision = false;                            // between the two bodies

  void Rebuild();
  bool isBuilt() const { return joint_ != 0; }

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsWorld;
  JointId joint_ = 0;
  BodyId bodyA_ = 0, bodyB_ = 0;   // what it was built between
  bool hadConnectedBody_ = false;  // so losing it does not pin this body to the world
  bool registered_ = false;
};

}  // namespace engine
