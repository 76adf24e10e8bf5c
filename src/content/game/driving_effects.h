#pragma once
// The game scene's sounds and effects around driving: the player's vehicle gets its
// tyre smoke, nitrous flame, skid squeal and impact hits (through the "vehicle" mixer,
// which the pause silences), and the city a background bed of traffic and wind
// (through the "game" mixer, which the sound slider sets).
#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace content::game {

void AddDrivingEffects(engine::Entity& vehicle);

// A root "CityAmbience" playing the loop from the scene's start; it goes with the scene.
engine::AudioSource& AddCityAmbience(engine::Scene& scene);

}  // namespace content::game
