#include "platform/vehicle/engine_sound_player.h"

#include "engine/game_clock.h"
#include "engine/math_functions.h"

namespace platform {
namespace {
// A fall of engine speed this steep (rpm per second) is a lift off the throttle.
constexpr float kLiftOffRate = 2500;
// The engine's volume off the throttle, of its full-load volume.
constexpr float kIdleVolume = 0.6f;
}  // namespace

void EngineSoundPlayer::OnFirstFrame() {
  vehicle_.Reset(FindInParents<VehicleController>());
  source_.Reset(Get<engine::AudioSource>());
  if (vehicle_) lastRpm_ = vehicle_->engineRPM;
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
    case Kind::Engine:
      source_->pitch = engine::math::Lerp(minPitch, maxPitch, t);
      // On the road the note swells under load; the garage's rev preview keeps its
      // authored volume.
      if (v.physicsDriven)
        source_->volume = kIdleVolume + (1 - kIdleVolume) * v.drive.throttleInput;
      break;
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
