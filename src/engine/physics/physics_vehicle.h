#pragma once
// Raycast-wheel vehicles in the physics server. A vehicle is a chassis body and its
// wheel definitions. On every internal sub-step the server casts each wheel's ray,
// hands the contacts to the driver's callback, and applies the forces it returns (none
// while the chassis is held kinematic: code moves it then); the tyre model and the
// assists live in that driver, not here.
#include <functional>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

struct WheelDef {
  // In the chassis body's local space (its object's, not the centre of mass). Keep the
  // point inside the chassis hull: rays that start outside hit the far side of walls.
  glm::vec3 chassisPoint{0.0f};
  glm::vec3 direction{0, -1, 0};  // the suspension's travel, unit
  glm::vec3 axle{1, 0, 0};        // the wheel's spin axis, unit
  float restLength = 0.3f;        // m from the chassis point to the hub, spring unloaded
  float travel = 0.2f;            // m of compression before the bump stop
  float radius = 0.35f;           // m
  float stiffness = 30000;        // N/m
  float damping = 3000;           // N·s/m
};

struct VehicleDef;

// One wheel as its ray found it in a sub-step (or the last sub-step of a step).
struct WheelContact {
  bool inContact = false;
  glm::vec3 point{0.0f};          // on the ground
  glm::vec3 normal{0, 1, 0};      // of the ground
  glm::vec3 hardPoint{0.0f};      // the wheel's chassis point, world
  glm::vec3 direction{0, -1, 0};  // its ray, world
  glm::vec3 axle{1, 0, 0};        // world
  Collider* ground = nullptr;
  PhysicsMaterial groundMaterial;
  float compression = 0;  // m, 0 at rest length, up to travel (more: on the stop)
  // m/s, positive while compressing: how fast the ray's length to the ground shrinks
  // (the contact's approach along the ground normal, over the ray's slant to it).
  float compressionSpeed = 0;
  glm::vec3 contactVelocity{0.0f};  // chassis minus ground velocity at the point, m/s
};

struct VehicleSubStep {
  VehicleId vehicle = 0;
  float seconds = 0;  // this sub-step's length
  Pose chassisPose;
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // rad/s
};

// What the driver returns: a world force per wheel, applied at its contact point
// (ignored for a wheel not in contact), plus a force and torque on the chassis's
// centre of mass (downforce, anti-roll, a roll controller). Held for the sub-step.
struct VehicleForces {
  std::vector<glm::vec3> wheelForces;  // one per wheel, set to zero by the server
  glm::vec3 chassisForce{0.0f};
  glm::vec3 chassisTorque{0.0f};
};

// Runs inside the step: the world is locked, so it may query but not change bodies.
using WheelForceCallback =
    std::function<void(const VehicleSubStep& step, std::span<const WheelContact> wheels,
                       const std::vector<WheelDef>& defs, VehicleForces& out)>;

struct VehicleDef {
  BodyId chassis = 0;
  std::vector<WheelDef> wheels;
  int rayLayerMask = kAllLayers;  // what the wheels stand on; triggers never
  WheelForceCallback forces;
};

// The plain spring-damper force along the ground normal that a driver may start from.
glm::vec3 SuspensionForce(const WheelDef& def, const WheelContact& contact);

}  // namespace engine
