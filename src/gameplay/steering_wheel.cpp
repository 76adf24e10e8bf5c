#include "gameplay/steering_wheel.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/transform.h"

namespace gravelon {

float SteeringWheel::RoadWheelLock() const {
  if (!controller) return 0;
  for (const auto& wheel : controller->wheels) {
    if (!wheel.canSteer || !wheel.collider) continue;
    // The driver steers a hub by turning it about the car's up axis.
    const glm::vec3 heading = wheel.collider->transform().localRotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(heading.x, heading.z));
  }
  return 0;
}

void SteeringWheel::OnFrame() {
  // Turning right is clockwise as the driver sees it: negative about the forward axis.
  const float turn = -RoadWheelLock() * ratio;
  transform().localRotation = restRotation * glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1));
}

}  // namespace gravelon
