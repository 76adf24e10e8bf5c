#pragma once
// Turns a car's steering wheel with its front wheels, so that the driver's hands, which
// hold points on the rim, follow the steering.
//
// Lifetime: on the steering wheel object; `controller` is the car's, on the same root.
#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class SteeringWheel : public engine::Component {
 public:
  engine::Handle<platform::VehicleController> controller;
  // Degrees the wheel turns per degree of road-wheel lock.
  float ratio = 2.5f;
  // The column's tilt at rest; the turn is about the column's own Z (toward the front).
  glm::quat restRotation{1, 0, 0, 0};

  // The first steerable wheel's lock, in degrees, positive to the right.
  float RoadWheelLock() const;

  void OnFrame() override;
};

}  // namespace gravelon
