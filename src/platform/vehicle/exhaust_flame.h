#pragma once
// The flame out of the exhaust while nitrous burns and the vehicle's `exhaustFlame`
// option is on: short-lived additive sparks thrown back from the pipe's tip at random
// sizes, so the flame flickers. They ride with the vehicle's own velocity.
//
// Lifetime: on a child of the vehicle's root, beside its additive ParticleEmitter; at
// On its first frame it moves itself to the tip of the model's "Exhaust" part (or the back of the
// hull without one).
#include <cstdint>

#include "engine/object.h"
#include "engine/particles/particle_emitter.h"

namespace platform {

class VehicleDriver;

class ExhaustFlame : public engine::Component {
 public:
  float sparksPerSecond = 240;
  float jetSpeed = 7;  // m/s backwards, relative to the vehicle

  // The flame is burning this frame.
  bool shown() const { return shown_; }
  engine::ParticleEmitter* emitter() const { return emitter_.get(); }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float Random01();
  void PlaceAtTip();
  engine::Handle<VehicleDriver> driver_;
  engine::Handle<engine::ParticleEmitter> emitter_;
  float owed_ = 0;
  bool shown_ = false;
  std::uint32_t noise_ = 0x85ebca6bu;
};

}  // namespace platform
