#pragma once
// A rigid body: its object (and its colliders, at or below it) moves with the physics
// server's body. Values set before the body exists are used when it is made, on
// enable; afterwards every setter goes to the server. The body's pose is its object's
// world pose; the transform is written back after each step while the body is awake,
// and a transform moved by code is noticed before the next step (a teleport; for a
// kinematic body, a move that pushes, unless Teleport says otherwise).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody : public Component {
 public:
  float mass() const { return def_.mass; }  // kg
  void set_mass(float kg);
  float drag() const { return def_.drag; }  // 1/s
  void set_drag(float drag);
  float angularDrag() const { return def_.angularDrag; }
  void set_angularDrag(float drag);
  bool useGravity() const { return def_.useGravity; }
  void set_useGravity(bool use);
  bool isKinematic() const { return def_.type == BodyType::Kinematic; }
  void set_isKinematic(bool kinematic);
  // In the object's local space.
  const glm::vec3& centerOfMass() const { return def_.centerOfMass; }
  void set_centerOfMass(const glm::vec3& local);
  glm::vec3 worldCenterOfMass() const;
  bool canSleep() const { return def_.canSleep; }
  void set_canSleep(bool canSleep);

  glm::vec3 velocity() const;  // m/s
  void set_velocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // rad/s
  void set_angularVelocity(const glm::vec3& w);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // A kinematic body moves there over the next step; a dynamic one is placed there.
  void MovePosition(const glm::vec3& world);
  void MoveRotation(const glm::quat& world);
  // The object was placed (a spawn, a reset): the body jumps to its pose at once, at
  // rest, kinematic or not. A kinematic body's object moved by code otherwise travels
  // there over the next step, pushing what lies on the way, at the speed of the move.
  void Teleport();

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  BodyId bodyId() const { return body_; }

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class PhysicsWorld;
  void Changed();

  BodyDef def_;
  BodyId body_ = 0;
  glm::vec3 velocity_{0.0f};  // kept until the body exists
  glm::vec3 angularVelocity_{0.0f};
  Pose lastPose_;  // what the transform held after the last sync
  int lastLayer_ = 0;
  bool hasTarget_ = false;
  bool writeTarget_ = false;
  Pose target_;
};

}  // namespace engine
