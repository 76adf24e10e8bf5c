#pragma once
// The physics server, as in Godot: every body, shape, joint and vehicle is created,
// changed and destroyed through it by id, and queries go through it. Only glm and
// engine types cross it. This base class is the null backend: bodies exist as ids but
// nothing moves, collides or is hit; tests that want no physics keep it.
//
// The world is locked while it steps (the only user code that runs then is a
// vehicle's wheel callback): changes asked for then are deferred to the step's end.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_vehicle.h"

namespace engine {

class PhysicsServer {
 public:
  virtual ~PhysicsServer() = default;

  // ---- bodies and shapes ----
  virtual BodyId CreateBody(const BodyDef& def);
  virtual void DestroyBody(BodyId /*body*/) {}
  // Applies everything of `def` except the pose (type, mass, drag, gravity, ...).
  virtual void UpdateBody(BodyId /*body*/, const BodyDef& /*def*/) {}
  // Several shapes on one body make a compound.
  virtual ShapeId AddShape(BodyId body, const ShapeDef& def);
  virtual void RemoveShape(ShapeId /*shape*/) {}

  // ---- body state ----
  // Moves the body at once (a teleport: no velocity, pushes nothing).
  virtual void SetPose(BodyId /*body*/, const Pose& /*pose*/) {}
  // A kinematic body moves there over the next step, pushing what is in its way.
  virtual void SetKinematicTarget(BodyId /*body*/, const Pose& /*pose*/) {}
  virtual Pose GetPose(BodyId /*body*/) const { return {}; }
  virtual glm::vec3 GetVelocity(BodyId /*body*/) const { return glm::vec3(0.0f); }
  virtual void SetVelocity(BodyId /*body*/, const glm::vec3& /*v*/) {}
  // Radians per second about each world axis.
  virtual glm::vec3 GetAngularVelocity(BodyId /*body*/) const { return glm::vec3(0.0f); }
  virtual void SetAngularVelocity(BodyId /*body*/, const glm::vec3& /*w*/) {}
  virtual void AddForce(BodyId /*body*/, const glm::vec3& /*force*/, ForceMode /*mode*/) {}
  virtual void AddForceAtPoint(BodyId /*body*/, const glm::vec3& /*force*/,
                               const glm::vec3& /*worldPoint*/, ForceMode /*mode*/) {}
  virtual void AddTorque(BodyId /*body*/, const glm::vec3& /*torque*/, ForceMode /*mode*/) {}
  virtual glm::vec3 GetWorldCenterOfMass(BodyId body) const { return GetPose(body).position; }
  virtual void Sleep(BodyId /*body*/) {}
  virtual void WakeUp(BodyId /*body*/) {}
  // Nothing moves in the null world, so every body rests there.
  virtual bool IsSleeping(BodyId /*body*/) const { return true; }

  // ---- joints ----
  virtual JointId CreateJoint(const JointDef& def);
  virtual void DestroyJoint(JointId /*joint*/) {}

  // ---- queries (triggers only when the filter asks) ----
  // The closest hit along a unit `direction` within `maxDistance`.
  virtual bool Raycast(const glm::vec3& /*origin*/, const glm::vec3& /*direction*/,
                       float /*maxDistance*/, RaycastHit* /*hit*/,
                       const QueryFilter& /*filter*/ = {}) const {
    return false;
  }
  // Every hit, nearest first.
  virtual std::vector<RaycastHit> RaycastAll(const glm::vec3& /*origin*/,
                                             const glm::vec3& /*direction*/, float /*maxDistance*/,
                                             const QueryFilter& /*filter*/ = {}) const {
    return {};
  }
  // The first thing a sphere of `radius` meets when swept from `origin`.
  virtual bool SphereCast(const glm::vec3& /*origin*/, float /*radius*/,
                          const glm::vec3& /*direction*/, float /*maxDistance*/,
                          RaycastHit* /*hit*/, const QueryFilter& /*filter*/ = {}) const {
    return false;
  }
  // Every shape that overlaps the sphere (one entry per shape).
  virtual std::vector<OverlapHit> OverlapSphere(const glm::vec3& /*center*/, float /*radius*/,
                                                const QueryFilter& /*filter*/ = {}) const {
    return {};
  }

  // ---- the layer collision matrix (all pairs collide at first) ----
  virtual void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // ---- vehicles ----
  virtual VehicleId CreateVehicle(const VehicleDef& def);
  virtual void DestroyVehicle(VehicleId /*vehicle*/) {}
  // The wheels as the last sub-step of the last step found them.
  virtual std::vector<WheelContact> GetWheelContacts(VehicleId /*vehicle*/) const { return {}; }

  // ---- stepping ----
  // Advances the world by `seconds` in fixed internal sub-steps.
  virtual void Step(float /*seconds*/) {}
  virtual bool isLocked() const { return false; }
  // Internal sub-steps per second.
  virtual float subStepRate() const { return 0; }
  // The pairs touching in the last step, in a stable order; emptied by the call.
  virtual std::vector<ContactPair> TakeContacts() { return {}; }

 protected:
  std::uint32_t NextId() { return ++lastId_; }

 private:
  std::uint32_t lastId_ = 0;
  std::uint32_t layerMasks_[kPhysicsLayerCount] = {
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
};

// The name the engine used before the server existed.
using PhysicsBackend = PhysicsServer;

}  // namespace engine
