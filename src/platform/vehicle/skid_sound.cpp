/*
 * Finds the fastest slide among touching wheels on ground 0, turns it into a strength, and drives
 * a looped source's volume and pitch from it.
 */
#include "platform/vehicle/skid_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/game_clock.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform {

void SkidSound::OnFirstFrame() {
  driver_.Reset(FindInParents<VehicleDriver>());
  source_.Reset(Get<engine::AudioSource>());
}

void SkidSound::OnFrame() {
  VehicleDriver* driver = driver_.get();
  engine::AudioSource* source = source_.get();
  if (!driver || !source) return;
  float slip = 0;
  for (const VehicleDriver::WheelSlip& w : driver->wheelSlips())
    if (w.touching && w.ground == 0) slip = std::max(slip, w.slipSpeed);
  const float floor = VehicleDriver::kSmokeSlipSpeed;
  strength_ = slip > floor
                  ? std::clamp((slip - floor) / std::max(fullSlipSpeed - floor, 0.1f), 0.0f, 1.0f)
                  : 0.0f;
  // The target jumps from 0 to 35% of maxVolume at the threshold; the fade below smooths that
  // step.
  const float wanted = slip > floor ? maxVolume * (0.35f + 0.65f * strength_) : 0.0f;
  const float step = fadePerSecond * engine::GameClock::frameSeconds();
  // Snapping to the target within one step lets the volume reach exactly 0, which the Stop below
  // waits for.
  volume_ =
      std::abs(wanted - volume_) <= step ? wanted : volume_ + (wanted > volume_ ? step : -step);
  source->volume = volume_;
  source->pitch = minPitch + (maxPitch - minPitch) * strength_;
  if (volume_ > 0 && !source->isPlaying()) source->Play();
  if (volume_ <= 0 && source->isPlaying()) source->Stop();
}

}  // namespace platform
