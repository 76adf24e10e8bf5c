#pragma once
// The speed-driven shake of the game camera: the faster the player camera's vehicle, the
// harder the camera's own rotation jitters, dying away over `shakeDuration` and starting
// again. The settings switch it on and off through its enabled flag. It sits on the
// camera, a child of the player camera's rig, and owns the camera's local rotation.
#include "engine/sequence.h"
#include "settings/camera_shake_switch.h"

namespace gravelon {

class PlayerCamera;

class CameraShake : public CameraShakeSwitch {
 public:
  float shakeAmount = 1;    // degrees at the start of a shake
  float shakeDuration = 1;  // s, decays toward 0
  float shakePercentage = 0;
  bool isRunning = false;
  bool smooth = false;
  float smoothAmount = 5;
  PlayerCamera* playerCamera = nullptr;

  void OnFrame() override;
  void OnDeactivated() override;

 private:
  engine::Sequence Shake();
  float startAmount_ = 0, startDuration_ = 1;
};

}  // namespace gravelon
