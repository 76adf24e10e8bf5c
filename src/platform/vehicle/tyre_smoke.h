#pragma once
// Smoke from every tyre that slides: puffs at its contact, in the colour of the ground
// it slides on (the controller's ground materials, which the garage's smoke colour
// sets), more and thicker the faster it slides. They rise, grow and fade in the
// particle emitter beside this component.
//
// Lifetime: on a child of the vehicle's root, beside its ParticleEmitter; reads the
// root's VehicleDriver each frame.
#include <cstdint>
#include <vector>

#include "engine/object.h"
#include "engine/particles/particle_emitter.h"

namespace platform {

class VehicleController;
class VehicleDriver;

class TyreSmoke : public engine::Component {
 public:
  float puffsPerSecond = 20;  // per wheel at full slide
  float fullSlipSpeed = 10;   // m/s of sliding that makes the thickest smoke
  float opacity = 0.55f;      // a puff at its thickest, 0..1

  // A tyre put out smoke this frame.
  bool smoking() const { return smoking_; }
  engine::ParticleEmitter* emitter() const { return emitter_.get(); }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float Random01();
  engine::Handle<VehicleDriver> driver_;
  engine::Handle<VehicleController> controller_;
  engine::Handle<engine::ParticleEmitter> emitter_;
  std::vector<float> owed_;  // puffs due per wheel, carried between frames; -1 rolling
  bool smoking_ = false;
  // Our own noise: smoke must not move the game's seeded random sequence.
  std::uint32_t noise_ = 0x9e3779b9u;
};

}  // namespace platform
