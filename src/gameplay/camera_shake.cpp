/*
 * OnFrame refreshes the strength from the vehicle's speed and starts Shake when none is running;
 * Shake then sets a random local rotation each frame until its duration has decayed, and rearms
 * itself for the next start.
 */
#include "gameplay/camera_shake.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_clock.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "gameplay/player_camera.h"

namespace gravelon {

void CameraShake::OnFrame() {
  PlayerCamera* camera = playerCamera ? playerCamera : PlayerCamera::manage;
  if (!camera || !camera->target()) return;
  // At 125 km/h this gives up to 5 degrees on each axis.
  shakeAmount = camera->TargetSpeed() / 25;
  startAmount_ = shakeAmount;
  startDuration_ = shakeDuration;
  if (!isRunning) StartSequence(Shake());
}

void CameraShake::OnDeactivated() {
  StopAllSequences();
  // Switched off by the setting: the camera looks straight again.
  transform().localRotation = glm::quat(1, 0, 0, 0);
  // A stopped sequence never reaches its own reset, so without this OnFrame would not start
  // another shake.
  isRunning = false;
}

engine::Sequence CameraShake::Shake() {
  isRunning = true;
  while (shakeDuration > 0.01f) {
    const glm::vec3 r = engine::Random::insideUnitSphere();
    const float a = shakeAmount;
    shakePercentage = shakeDuration / startDuration_;
    shakeAmount = startAmount_ * shakePercentage;
    // The decay is exponential: from 1 to the 0.01 cutoff takes about 4.6 s.
    shakeDuration += (0 - shakeDuration) * std::min(1.0f, engine::GameClock::frameSeconds());
    const glm::quat wanted = engine::EulerToQuat({r.x * a, r.y * a, 0});
    if (smooth)
      transform().localRotation =
          glm::slerp(transform().localRotation, wanted,
                     std::min(1.0f, engine::GameClock::frameSeconds() * smoothAmount));
    else
      transform().localRotation = wanted;
    co_await engine::NextFrame();
  }
  transform().localRotation = glm::quat(1, 0, 0, 0);
  isRunning = false;
  shakeAmount = 2.5f;
  shakeDuration = 1;
}

}  // namespace gravelon
