#include "platform/camera/orbit_camera.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/math_functions.h"
#include "engine/transform.h"

namespace platform {

using engine::math::Clamp;

void OrbitCamera::ActivatePreset(const ViewPreset& preset) {
  preset_ = preset;  // its target, when it has one, stands in for ours while it is active
  ResetPose();
}

void OrbitCamera::ResetPose() {
  pan_ = glm::vec3(0.0f);
  dragVelocity = glm::vec3(0.0f);
  moving_ = true;
}

glm::vec3 OrbitCamera::pivot() const {
  const engine::Transform* around = preset_.target ? preset_.target : target;
  const glm::vec3 base = around ? around->position() : glm::vec3(0.0f);
  return base + preset_.offset + pan_;
}

void OrbitCamera::OnFirstFrame() {
  yaw_ = preset_.yaw;
  pitch_ = preset_.pitch;
  distance_ = preset_.distance;
  Place();
}

void OrbitCamera::OnLateFrame() {
  const float dt = engine::GameClock::realFrameSeconds();
  // The first touch drags; the desktop turns a mouse drag that starts on no widget into
  // a touch, so dragging a slider never turns the camera.
  const bool held = engine::Input::touchCount() > 0;
  const glm::vec2 pointer = held ? engine::Input::GetTouch(0).position : lastPointer_;
  if (held && dragging_) {
    const glm::vec2 d = pointer - lastPointer_;
    dragVelocity.x = d.x;
    dragVelocity.y = d.y;
  } else if (!held) {
    const float fade = std::exp(-damping * dt);
    dragVelocity.x *= fade;
    dragVelocity.y *= fade;
  }
  dragging_ = held;
  lastPointer_ = pointer;
  dragVelocity.z = -engine::Input::mouseScrollDelta().y;

  const bool userMoves =
      std::abs(dragVelocity.x) > 0.01f || std::abs(dragVelocity.y) > 0.01f || dragVelocity.z != 0;
  if (userMoves) moving_ = false;  // the player takes over from the preset glide

  if (moving_) {
    const float t = engine::math::Clamp01(presetSpeed * dt);
    yaw_ += engine::math::DeltaAngle(yaw_, preset_.yaw) * t;
    pitch_ += (preset_.pitch - pitch_) * t;
    distance_ += (preset_.distance - distance_) * t;
    if (std::abs(engine::math::DeltaAngle(yaw_, preset_.yaw)) < 0.1f &&
        std::abs(preset_.pitch - pitch_) < 0.1f && std::abs(preset_.distance - distance_) < 0.01f) {
      yaw_ = preset_.yaw;
      pitch_ = preset_.pitch;
      distance_ = preset_.distance;
      moving_ = false;
    }
  } else {
    if (canOrbit) {
      yaw_ += dragVelocity.x * orbitSpeed;
      pitch_ = Clamp(pitch_ - dragVelocity.y * orbitSpeed, minVerticalAngle, maxVerticalAngle);
    }
    if (canPan) {
      const engine::Transform& t = transform();
      pan_ += (-t.right() * dragVelocity.x + t.up() * -dragVelocity.y) * panSpeed;
    }
    distance_ = Clamp(distance_ + dragVelocity.z * zoomSpeed, minDistance, maxDistance);
  }
  Place();
}

void OrbitCamera::Place() {
  const float yawR = glm::radians(yaw_), pitchR = glm::radians(pitch_);
  // The direction the camera looks: a positive pitch looks down from above the pivot.
  const glm::vec3 dir{std::sin(yawR) * std::cos(pitchR), -std::sin(pitchR),
                      std::cos(yawR) * std::cos(pitchR)};
  const glm::vec3 at = pivot();
  transform().set_position(at - dir * distance_);
  transform().LookAt(at);
}

}  // namespace platform
