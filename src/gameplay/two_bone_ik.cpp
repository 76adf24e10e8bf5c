/*
 * Solves the chain in two steps: the upper and middle joints bend until the end lies at the
 * target's distance, then the upper joint swings the whole chain onto the target's direction. The
 * swing is measured from the end's position after the bend, so the steps cannot be exchanged.
 */
#include "gameplay/two_bone_ik.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math_functions.h"

namespace gravelon {
namespace {

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  // Rounding can push the dot product just past 1, where acos gives NaN.
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// A unit vector at right angles to `v`.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

void SolveTwoBoneIK(engine::Transform& upper, engine::Transform& middle, engine::Transform& end,
                    const IKGoal& goal, const std::optional<glm::vec3>& pole) {
  const float wp = engine::math::Clamp01(goal.positionWeight);
  const float wr = engine::math::Clamp01(goal.rotationWeight);
  if (wp > 0) {
    const glm::vec3 a = upper.position(), b = middle.position(), c = end.position();
    // The weight moves the target rather than scaling the angles: at 0.5 the end goes halfway to
    // the goal.
    const glm::vec3 t = glm::mix(c, goal.position, wp);
    const float lab = glm::distance(a, b), lcb = glm::distance(b, c);
    constexpr float kEps = 1e-4f;
    if (lab > kEps && lcb > kEps && glm::distance(a, c) > kEps && glm::distance(a, t) > kEps) {
      // Kept just short of full stretch, so a triangle exists: bones of 0.3 and 0.25 m with a
      // target 1 m away solve for 0.5499 m.
      const float lat = std::clamp(glm::distance(a, t), kEps, lab + lcb - kEps);
      // The angles at the upper and middle joints now, and those that put the end at
      // the target's distance (the law of cosines).
      const float atUpperNow = AngleBetween(c - a, b - a);
      const float atMiddleNow = AngleBetween(a - b, c - b);
      const float atUpper = std::acos(
          std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
      // Bones of 3 and 4 with a distance of 5 give a right angle here.
      const float atMiddle = std::acos(
          std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));
      const glm::vec3 bend = pole ? *pole - a : b - a;
      glm::vec3 bendAxis = glm::cross(c - a, bend);
      bendAxis = glm::length(bendAxis) > kEps ? glm::normalize(bendAxis)
                                              : AnyPerpendicular(glm::normalize(c - a));
      const glm::quat upperWorld = upper.rotation(), middleWorld = middle.rotation();
      // The axis goes into each joint's own frame because the turn is multiplied on the right of
      // its local rotation.
      const glm::quat bendUpper =
          glm::angleAxis(atUpper - atUpperNow, glm::inverse(upperWorld) * bendAxis);
      const glm::quat bendMiddle =
          glm::angleAxis(atMiddle - atMiddleNow, glm::inverse(middleWorld) * bendAxis);
      upper.localRotation = upper.localRotation * bendUpper;
      middle.localRotation = middle.localRotation * bendMiddle;
      // Then swing the whole chain from where the end points now onto the target.
      const glm::vec3 toEnd = end.position() - a, toTarget = t - a;
      glm::vec3 swingAxis = glm::cross(toEnd, toTarget);
      if (glm::length(swingAxis) > 1e-7f) {
        swingAxis = glm::normalize(swingAxis);
        const glm::quat swing = glm::angleAxis(AngleBetween(toEnd, toTarget),
                                               glm::inverse(upper.rotation()) * swingAxis);
        upper.localRotation = upper.localRotation * swing;
      }
    }
  }
  // Comes last, since turning the parent joints has turned the end as well.
  if (wr > 0) end.set_rotation(glm::slerp(end.rotation(), goal.rotation, wr));
}

}  // namespace gravelon
