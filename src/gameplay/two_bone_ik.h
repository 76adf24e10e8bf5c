#pragma once
// Analytic two-bone inverse kinematics (shoulder-elbow-wrist, hip-knee-ankle): turns the
// upper and middle joints so that the end joint reaches `target`, bending in the plane
// the chain bends in now (or toward `pole` when given). A target out of reach leaves the
// chain straight toward it. Weights 0..1 blend from the current pose; positions are world
// metres.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/transform.h"

namespace gravelon {

struct IKGoal {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  float positionWeight = 0, rotationWeight = 0;
};

void SolveTwoBoneIK(engine::Transform& upper, engine::Transform& middle, engine::Transform& end,
                    const IKGoal& goal, const std::optional<glm::vec3>& pole = std::nullopt);

}  // namespace gravelon
