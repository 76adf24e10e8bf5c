/*
 * Records the bones' local poses once, then on each late frame puts them back and adds a sine
 * swing to the limbs. The phase advances with distance walked, and the swing's size eases in and
 * out.
 */
#include "gameplay/pedestrian_body.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/transform.h"

namespace gravelon {

void PedestrianBody::OnFirstFrame() {
  rest_.clear();
  // A null bone still gets an entry, so `rest_` and `bones` share indices.
  for (const auto& bone : bones)
    rest_.push_back(bone ? Rest{bone->transform().localPosition, bone->transform().localRotation}
                         : Rest{glm::vec3(0), glm::quat(1, 0, 0, 0)});
}

void PedestrianBody::OnLateFrame() {
  if (!animator || !animator->activeAndEnabled()) return;
  const float dt = engine::GameClock::frameSeconds();
  const bool moving = animator->GetBool("move");
  // The agent's "vely" is twice its forward speed.
  const float speed = std::abs(animator->GetFloat("vely")) * 0.5f;
  // One stride length is a full 2π turn: 1.4 m/s with a 1.4 m stride takes one second.
  if (moving && strideLength > 0) cycle_ += dt * speed / strideLength * 2 * 3.14159265f;
  swing_ = engine::math::StepToward(swing_, moving ? 1.0f : 0.0f, dt * 4);
  // Limb bones must be listed in `bones` too: the swing below multiplies onto the current rotation
  // and would pile up without this reset.
  for (std::size_t i = 0; i < bones.size() && i < rest_.size(); ++i)
    if (bones[i]) {
      bones[i]->transform().localPosition = rest_[i].position;
      bones[i]->transform().localRotation = rest_[i].rotation;
    }
  for (const Limb& limb : limbs) {
    if (!limb.bone) continue;
    const float angle = strideDegrees * swing_ * std::sin(cycle_ + limb.phase);
    limb.bone->transform().localRotation = limb.bone->transform().localRotation *
                                           glm::angleAxis(glm::radians(angle), glm::vec3(1, 0, 0));
  }
}

}  // namespace gravelon
