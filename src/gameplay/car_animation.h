#pragma once
// The rider of a car: hidden in the garage, and a ragdoll only when the car's crash asks.
#include "engine/object.h"
#include "gameplay/animator.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class CarAnimation : public engine::Component {
 public:
  engine::Handle<Animator> animator;
  engine::Handle<engine::Entity> bikerRoot;  // the rider object
  engine::Handle<platform::VehicleController> vehicleScript;

  // Bodies under the rider dynamic and colliders on when `active`; kinematic and off when not.
  void DisableRagdoll(bool active);

  void OnCreated() override;
};

// Keeps a car rider's hands on the wheel: "Steer" at 0, both hands on their targets.
class PlayerAnimation : public engine::Component {
 public:
  engine::Handle<Animator> animator;
  engine::Handle<engine::Entity> rightHandObj, leftHandObj;
  engine::Handle<engine::Entity> player;  // the rider, carrying its skeleton

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAnimatorIK();
};

}  // namespace gravelon
