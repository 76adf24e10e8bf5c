#pragma once
// The sounds every scene shares. Clips carry a synthesis recipe; the desktop makes
// the sound from it.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"

namespace content::sounds {

std::shared_ptr<engine::AudioClip> Music();
std::shared_ptr<engine::AudioClip> Click();
std::shared_ptr<engine::AudioClip> Clear();
std::shared_ptr<engine::AudioClip> Buy();

// Driving: the tyres' squeal (a loop), impact hits from a knock to a crash (softest
// first), and the city's background of distant traffic and wind (a loop).
std::shared_ptr<engine::AudioClip> Skid();
const std::vector<std::shared_ptr<engine::AudioClip>>& Impacts();
std::shared_ptr<engine::AudioClip> CityAmbience();

// A source on `object` for one-off sounds through the "game" mixer.
engine::AudioSource& UiSource(engine::Entity& object, std::shared_ptr<engine::AudioClip> clip);

}  // namespace content::sounds
