#pragma once
// The garage camera: circles a target, with orbiting (drag), panning (drag, when on
// instead) and zooming (wheel or pinch), and named view presets it glides to.
#include <glm/vec3.hpp>
#include <string>

#include "engine/object.h"

namespace platform {

class OrbitCamera : public engine::Component {
 public:
  struct ViewPreset {
    std::string name;
    engine::Transform* target = nullptr;      // null: the camera's own target
    float yaw = 0, pitch = 15, distance = 6;  // degrees, degrees, metres
    glm::vec3 offset{0.0f};                   // added to the target's position
  };

  engine::Transform* target = nullptr;
  bool canOrbit = true;
  bool canPan = false;
  float minVerticalAngle = -5;
  float maxVerticalAngle = 60;  // the upper vertical angle limit, degrees
  float minDistance = 2, maxDistance = 14;
  float orbitSpeed = 0.25f;  // degrees per pixel of drag
  float panSpeed = 0.01f;    // metres per pixel of drag
  float zoomSpeed = 0.5f;    // metres per wheel step
  float damping = 6;         // how fast the drag velocity dies away, per second
  float presetSpeed = 4;     // how fast the camera glides to a preset, per second

  // The drag velocity in pixels per frame (x horizontal, y vertical, z zoom); the decal
  // brush reads it to turn and size the stamp.
  glm::vec3 dragVelocity{0.0f};

  // Points the camera at the preset's target and resets its pose to the preset's.
  void ActivatePreset(const ViewPreset& preset);
  // Back to the pose of the last preset.
  void ResetPose();
  // Still gliding toward a preset's pose.
  bool isMovingToPreset() const { return moving_; }

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float distance() const { return distance_; }
  glm::vec3 pivot() const;

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  void Place();
  ViewPreset preset_;
  float yaw_ = 0, pitch_ = 15, distance_ = 6;
  glm::vec3 pan_{0.0f};
  bool moving_ = false;
  bool dragging_ = false;
  glm::vec2 lastPointer_{0.0f};
};

}  // namespace platform
