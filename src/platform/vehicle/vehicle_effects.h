#pragma once
// Puts the effects and sounds of driving on a drivable vehicle: tyre smoke, the nitrous
// exhaust flame, the skid squeal and the impact hits. The clips come from the caller
// (the game's synthesised sounds); a missing clip leaves that sound out.
//
// Lifetime: the parts are children (and, for the impacts, a component) of `root`, which
// carries a VehicleDriver; they go with it.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"

namespace platform {

class ExhaustFlame;
class ImpactSounds;
class SkidSound;
class TyreSmoke;

struct VehicleEffectSounds {
  std::shared_ptr<engine::AudioClip> skid;                  // a loop
  std::vector<std::shared_ptr<engine::AudioClip>> impacts;  // softest first
  engine::AudioMixerGroup* output = nullptr;                // the vehicle mixer's group
};

struct VehicleEffects {
  TyreSmoke* smoke = nullptr;
  ExhaustFlame* flame = nullptr;
  SkidSound* skid = nullptr;
  ImpactSounds* impacts = nullptr;
};

VehicleEffects AttachVehicleEffects(engine::Entity& root, const VehicleEffectSounds& sounds);

}  // namespace platform
