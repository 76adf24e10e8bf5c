/*
 * Keeps a wanted and a smoothed value for both rotation and distance, and places the camera from
 * the smoothed pair. Init seeds them from the camera's present pose on activation. Each late frame
 * then turns input into xDeg, yDeg and desiredDistance, eases toward them, and steps back from the
 * target along the view direction.
 */
#include "gameplay/camera_rotate.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input.h"
#include "engine/math_functions.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace gravelon {
namespace {

using engine::Input;
using engine::KeyCode;

constexpr float kStep = 0.02f;  // the tuning's frame time

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float d = glm::dot(glm::normalize(a), glm::normalize(b));
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  return std::acos(engine::math::Clamp(d, -1.0f, 1.0f)) * engine::math::kRadToDeg;
}

float ClampAngle(float angle, float min, float max) {
  // One turn is removed before clamping: 370 becomes 10 and stays inside limits of -80 to 80
  // instead of sticking at 80.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return engine::math::Clamp(angle, min, max);
}

}  // namespace

void CameraRotate::OnActivated() { Init(); }

void CameraRotate::Init() {
  engine::Transform& self = transform();
  if (!targetObject) {
    if (engine::Scene* scene = entity().scene()) {
      engine::Entity& made = scene->CreateRoot("Cam Target");
      // A root has no parent, so its local position is its world position.
      made.transform().localPosition = self.position() + self.forward() * averageDistance;
      targetObject = &made;
    }
  }
  currentDistance = desiredDistance = averageDistance;
  rotation = currentRotation = desiredRotation = self.rotation();
  xDeg = AngleBetween({1, 0, 0}, self.right());
  yDeg = AngleBetween({0, 1, 0}, self.up());
  if (targetObject)
    position = targetObject->transform().position() -
               (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

void CameraRotate::OnLateFrame() {
  if (!targetObject) return;
  engine::Transform& self = transform();
  const float mouseX = Input::GetAxis("Mouse X");
  const float mouseY = Input::GetAxis("Mouse Y");
  // Shared by dragging and idling. With zoomDampening 5 the sharpness is 0.1 per frame while
  // dragging and 0.2 otherwise.
  const auto orient = [&](float sharpness) {
    yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
    desiredRotation = engine::EulerToQuat({yDeg, xDeg, 0});
    currentRotation = self.rotation();
    rotation = glm::slerp(currentRotation, desiredRotation, engine::math::Clamp01(sharpness));
    self.set_rotation(rotation);
  };

  if (Input::GetMouseButton(2) && Input::GetKey(KeyCode::LeftAlt) &&
      Input::GetKey(KeyCode::LeftControl)) {
    // Scaling by the distance makes the dolly proportional: at distance 10 and zoomSpeed 40, a
    // mouseY of 1 moves it 1 m closer.
    desiredDistance +=
        std::abs(desiredDistance) * (mouseY * -0.02f * static_cast<float>(zoomSpeed) * 0.125f);
  } else if (Input::GetMouseButton(0) || Input::touchCount() > 0) {
    xDeg += mouseX * xSpeed * 0.02f;
    yDeg -= mouseY * ySpeed * 0.02f;
    orient(zoomDampening * kStep);
    idleTimer = idleSmooth = 0;
  } else {
    idleTimer += kStep;
    if (rotateOnOff > 0 && idleTimer > rotateOnOff) {
      // The ramp feeds on itself, starting at 0.0001 a frame and reaching 1 after roughly 790
      // frames. At xSpeed 200 the circling then turns 0.2 degrees per frame.
      idleSmooth = engine::math::Clamp01(idleSmooth + (idleSmooth + kStep) * 0.005f);
      xDeg += xSpeed * 0.001f * idleSmooth;
    }
    orient(zoomDampening * kStep * 2);
  }

  desiredDistance -= Input::GetAxis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomSpeed) *
                     std::abs(desiredDistance);
  // Clamped after both the dolly and the wheel, so neither can leave the distance limits.
  desiredDistance = engine::math::Clamp(desiredDistance, minDistance, maxDistance);
  currentDistance +=
      (desiredDistance - currentDistance) * engine::math::Clamp01(zoomDampening * kStep);
  // targetOffset is not rotated, so it stays along the world axes as the camera orbits.
  position = targetObject->transform().position() -
             (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
  self.set_position(position);
}

}  // namespace gravelon
