#pragma once
// Knocks and crashes when the vehicle hits something: which hit sound plays and how
// loud follows the impact's impulse over the vehicle's mass (the speed the hit took
// away, so a scooter and a truck sound alike at the same knock). Hits softer than a
// minimum are silent, and after one sound the next waits a short cooldown, so a body
// grinding along a wall does not machine-gun.
//
// Lifetime: on the vehicle's root (where its contacts arrive); plays through the
// AudioSource of `source`, a child made by AttachVehicleEffects.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"

namespace platform {

struct ImpactSettings {
  float minSpeedChange = 1.2f;    // m/s: softer hits make no sound
  float fullSpeedChange = 10;     // m/s: the loudest hit
  float cooldownSeconds = 0.25f;  // after a sound, of game time
};

// The sound an impact makes: the index of the hit among `clipCount` (softest first) and
// its volume 0..1; clip -1 when it is too soft to hear.
struct ImpactSound {
  int clip = -1;
  float volume = 0;
};
ImpactSound ImpactFor(float speedChange, int clipCount, const ImpactSettings& settings = {});

class ImpactSounds : public engine::Component {
 public:
  ImpactSettings settings;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;  // softest first
  engine::Handle<engine::AudioSource> source;

  // What the last heard impact played; how many have been heard.
  ImpactSound last() const { return last_; }
  int heardCount() const { return heard_; }

  // The impulse (N·s) of one contact, as the physics reports it.
  void Hit(float impulse);
  void OnContactBegin(const engine::Collision& collision) override;

 private:
  ImpactSound last_;
  int heard_ = 0;
  double quietUntil_ = -1e9;  // game seconds
};

}  // namespace platform
