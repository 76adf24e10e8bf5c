#pragma once
// Wheel colliders as data: the physics driver reads them every step; the vehicle
// record changes their radius and suspension. Lengths in metres.
#include "engine/object.h"

namespace platform {

// A car wheel: a ray-cast suspension with a tyre of `radius`.
class CarWheelCollider : public engine::Component {
 public:
  float radius = 0.35f;
  float suspensionDistance = 0.2f;  // travel of the spring
  float mass = 20;                  // kg
};

// A motorcycle wheel: radius only; the bike's geometry keeps it upright.
class BikeWheelCollider : public engine::Component {
 public:
  float radius = 0.32f;
};

}  // namespace platform
