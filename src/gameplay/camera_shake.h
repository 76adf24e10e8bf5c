#pragma once
// The speed-driven shake of the game camera. The settings switch it on and off through
// its enabled flag; the shake itself arrives with the game scene's cameras.
#include "settings/camera_shake_switch.h"

namespace gravelon {

class CameraShake : public CameraShakeSwitch {
 public:
  float shakeAmount = 1;
  float shakeDuration = 1;
  float shakePercentage = 0;
  bool isRunning = false;
  bool smooth = false;
  float smoothAmount = 5;
};

}  // namespace gravelon
