#pragma once
// The rider of a car: hidden in the garage, and a ragdoll only when the car's crash asks.
#include <vector>

#include "engine/object.h"
#include "gameplay/animator.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class CarAnimation : public engine::Component {
 public:
  engine::Handle<Animator> animator;
  engine::Handle<engine::GameObject> bikerRoot;  // the rider object
  engine::Handle<platform::VehicleController> vehicleScript;

  // Bodies under the rider dynamic and colliders on when `active`; kinematic and off when not.
  void DisableRagdoll(bool active);

  void Awake() override;
};

// Keeps a car rider's hands on the wheel: "Steer" at 0, both hands on their targets.
class PlayerAnimation : public engine::Component {
 public:
  engine::Handle<Animator> animator;
  engine::Handle<engine::GameObject> rightHandObj, leftHandObj;
  engine::Handle<engine::GameObject> player;  // the rider, carrying its skeleton

  void Start() override;
  void Update() override;
  void OnAnimatorIK();
};

// Of a car's possible drivers, one random one sits at the wheel.
class RandomDriver : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> Drivers;

  // Shows one random driver and hides the rest (all hidden when `value` is false).
  void CarHasDriver(bool value);
};

}  // namespace gravelon
