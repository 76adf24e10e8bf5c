#pragma once
// The sounds every scene shares. Clips carry a synthesis recipe; the desktop makes
// the sound from it.
#include <memory>

#include "engine/audio/audio.h"

namespace content::sounds {

std::shared_ptr<engine::AudioClip> Music();
std::shared_ptr<engine::AudioClip> Click();
std::shared_ptr<engine::AudioClip> Clear();
std::shared_ptr<engine::AudioClip> Buy();

// A source on `object` for one-off sounds through the "game" mixer.
engine::AudioSource& UiSource(engine::GameObject& object, std::shared_ptr<engine::AudioClip> clip);

}  // namespace content::sounds
