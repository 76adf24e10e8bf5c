#include "platform/vehicle/engine_sound_player.h"

#include <algorithm>
#include <cmath>

#include "engine/game_clock.h"
#include "engine/math_functions.h"

namespace platform {
namespace {
// A fall of engine speed this steep (rpm per second) is a lift off the throttle.
constexpr float kLiftOffRate = 2500;
// The engine's volume off the throttle, of its full-load volume; the note itself
// softens and darkens with the load as well.
constexpr float kIdleVolume = 0.75f;
// The heard engine's inertia: how fast its speed can climb and fall (rpm per second)
// and how long it takes to settle; the rev counter may step, the crank does not.
constexpr float kRevUpRate = 10000, kRevDownRate = 9000, kRevSettleSeconds = 0.04f;
// The throttle's travel time to the note: a stab is heard as a quick swell.
constexpr float kLoadSeconds = 0.06f;
}  // namespace

void EngineSoundPlayer::OnFirstFrame() {
  vehicle_.Reset(FindInParents<VehicleController>());
  source_.Reset(Get<engine::AudioSource>());
  if (vehicle_) lastRpm_ = heardRpm_ = vehicle_->engineRPM;
}

void EngineSoundPlayer::OnFrame() {
  if (!vehicle_ || !source_) return;
  const VehicleController& v = *vehicle_;
  const float span = v.maxEngineRPM - v.minEngineRPM;
  const float t = span > 0 ? engine::math::Clamp01((v.engineRPM - v.minEngineRPM) / span) : 0;
  const float dt = engine::GameClock::frameSeconds();
  const float fall = dt > 0 ? (lastRpm_ - v.engineRPM) / dt : 0;
  lastRpm_ = v.engineRPM;

  switch (kind) {
    case Kind::Engine: {
      if (dt > 0) {
        const float settle = 1 - std::exp(-dt / kRevSettleSeconds);
        const float wanted = heardRpm_ + (v.engineRPM - heardRpm_) * settle;
        heardRpm_ = std::clamp(wanted, heardRpm_ - kRevDownRate * dt, heardRpm_ + kRevUpRate * dt);
        // The garage's rev preview holds the throttle down; a vehicle on show idles.
        const float throttle = v.revPreview()    ? 1.0f
                               : v.physicsDriven ? v.drive.throttleInput
                                                 : 0.0f;
        load_ += (engine::math::Clamp01(throttle) - load_) * (1 - std::exp(-dt / kLoadSeconds));
      }
      source_->pitch = std::max(heardRpm_, 1.0f) / engine::kEngineClipRpm;
      source_->SetParameter("load", load_);
      // On the road the note swells under load; the garage's rev preview keeps its
      // authored volume.
      if (v.physicsDriven) source_->volume = kIdleVolume + (1 - kIdleVolume) * load_;
      break;
    }
    case Kind::Gearbox: source_->pitch = engine::math::Lerp(minPitch, maxPitch, t); break;
    case Kind::Turbocharger:
      source_->pitch = engine::math::Lerp(minPitch, maxPitch, t);
      source_->volume = t;  // the turbo only spools up with the revs
      break;
    case Kind::Shifting:
    case Kind::MufflerCrackle:
      if (fall > kLiftOffRate && t > 0.3f && !source_->isPlaying()) source_->Play();
      break;
  }
}

}  // namespace platform
