#pragma once
// Makes a vehicle sound part follow its vehicle: the looping parts (engine, turbo,
// gearbox whine) take pitch and volume from the engine speed (and the engine's volume
// from the throttle while the vehicle drives); the one-shot parts
// (gear shift, muffler crackle) fire when the engine falls off the throttle.
// The engine itself is heard at its own speed (pitch rpm / kEngineClipRpm, with the
// crank's inertia smoothing the rev counter's steps) under its "load" (the throttle,
// eased), the parameter its voice makes on- and off-load from; minPitch and maxPitch
// are the other loops' range.
// It sits on the sound object beside its AudioSource, anywhere under the vehicle.
#include "engine/audio/audio.h"
#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

class EngineSoundPlayer : public engine::Component {
 public:
  enum class Kind { Engine, Turbocharger, Gearbox, Shifting, MufflerCrackle };
  Kind kind = Kind::Engine;
  float minPitch = 0.6f, maxPitch = 1.8f;

  VehicleController* vehicle() const { return vehicle_.get(); }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Handle<VehicleController> vehicle_;
  engine::Handle<engine::AudioSource> source_;
  float lastRpm_ = 0;
  float heardRpm_ = 0;  // the engine speed the note sounds
  float load_ = 0;
};

}  // namespace platform
