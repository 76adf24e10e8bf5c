#include "content/game/driving_effects.h"

#include "content/sounds.h"
#include "platform/vehicle/vehicle_effects.h"

namespace content::game {

void AddDrivingEffects(engine::Entity& vehicle) {
  platform::VehicleEffectSounds sounds;
  sounds.skid = sounds::Skid();
  sounds.impacts = sounds::Impacts();
  sounds.output = engine::AudioMixer::Get("vehicle").masterGroup();
  platform::AttachVehicleEffects(vehicle, sounds);
}

engine::AudioSource& AddCityAmbience(engine::Scene& scene) {
  auto& bed = scene.CreateRoot("CityAmbience");
  auto& source = bed.Add<engine::AudioSource>();
  source.loop = true;
  // A bed under the driving, well below the player's engine (and ducked under it).
  source.volume = 0.18f;
  source.spatialBlend = 0;  // all around the listener
  source.outputAudioMixerGroup = engine::AudioMixer::Get("game").masterGroup();
  source.clip = sounds::CityAmbience();
  source.playWhenCreated = true;
  // Added before its clip was set, so it could not start on waking.
  if (!source.isPlaying()) source.Play();
  return source;
}

}  // namespace content::game
