#pragma once
// The squeal of tyres sliding on the road: a looped sound whose volume and pitch rise
// with the fastest slide of a wheel on ground 0 of the controller's ground materials
// (the road's asphalt). Gravel or grass slides smoke but do not squeal. It fades in and
// out rather than clicking on and off.
//
// Lifetime: on a child of the vehicle's root beside its looping AudioSource; reads the
// root's VehicleDriver each frame.
#include "engine/audio/audio.h"
#include "engine/object.h"

namespace platform {

class VehicleDriver;

class SkidSound : public engine::Component {
 public:
  float maxVolume = 0.8f;
  float fullSlipSpeed = 10;  // m/s of sliding for the loudest squeal
  float minPitch = 0.85f, maxPitch = 1.25f;
  float fadePerSecond = 6;  // volume units per second

  // 0..1: how hard the loudest tyre slides on asphalt now.
  float strength() const { return strength_; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Handle<VehicleDriver> driver_;
  engine::Handle<engine::AudioSource> source_;
  float strength_ = 0;
  float volume_ = 0;
};

}  // namespace platform
