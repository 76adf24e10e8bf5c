#pragma once
// An orbit camera around a target: drag (left mouse or a touch) to turn it, the wheel to
// zoom, middle mouse with left Alt and Control to dolly; left alone for `rotateOnOff`
// seconds it starts circling slowly by itself. Steps are per frame at 50 frames a second
// (0.02), as tuned. It moves its own object, after the frame's other updates.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object.h"

namespace gravelon {

class CameraRotate : public engine::Component {
 public:
  // Orbited; when unset a "Cam Target" object is made `averageDistance` ahead.
  engine::Handle<engine::Entity> targetObject;
  glm::vec3 targetOffset{0.0f};  // m, subtracted from the orbit point
  float averageDistance = 5;     // m
  float maxDistance = 20;        // m
  float minDistance = 0.6f;      // m
  float xSpeed = 200;
  float ySpeed = 200;
  float yMinLimit = -80;  // degrees
  float yMaxLimit = 80;   // degrees
  int zoomSpeed = 40;
  float panSpeed = 0.3f;  // kept for the tuning; nothing pans
  float zoomDampening = 5;
  float rotateOnOff = 1;  // s idle before circling; 0 or less never circles

  float xDeg = 0, yDeg = 0;  // degrees
  float currentDistance = 0, desiredDistance = 0;
  glm::quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
  glm::vec3 position{0.0f};
  float idleTimer = 0, idleSmooth = 0;

  void OnActivated() override;
  void OnLateFrame() override;

 private:
  void Init();
};

}  // namespace gravelon
