/*
 * Makes the shared clips on first use: each is a function-local static, so later calls hand out
 * the same object and its recipe is set up once. UiSource is the one function that touches a
 * scene, putting a given clip on an object as a source.
 */
#include "content/sounds.h"

namespace content::sounds {

std::shared_ptr<engine::AudioClip> Music() {
  static auto clip = std::make_shared<engine::AudioClip>("Music", 32.0f, "music:loop");
  return clip;
}
std::shared_ptr<engine::AudioClip> Click() {
  static auto clip = std::make_shared<engine::AudioClip>("Click", 0.08f, "ui:click");
  return clip;
}
std::shared_ptr<engine::AudioClip> Clear() {
  static auto clip = std::make_shared<engine::AudioClip>("Clear", 0.6f, "ui:clear");
  return clip;
}

std::shared_ptr<engine::AudioClip> Buy() {
  static auto clip = std::make_shared<engine::AudioClip>("Buy", 0.7f, "ui:buy");
  return clip;
}

std::shared_ptr<engine::AudioClip> Skid() {
  static auto clip = std::make_shared<engine::AudioClip>("Skid", 1.2f, "skid:0");
  return clip;
}

// The vector is static, so the reference stays valid for the rest of the run. Clips lengthen with
// the force of the hit: 0.25, 0.45 and 0.9 seconds.
const std::vector<std::shared_ptr<engine::AudioClip>>& Impacts() {
  static const std::vector<std::shared_ptr<engine::AudioClip>> clips{
      std::make_shared<engine::AudioClip>("Knock", 0.25f, "impact:0"),
      std::make_shared<engine::AudioClip>("Bang", 0.45f, "impact:1"),
      std::make_shared<engine::AudioClip>("Crash", 0.9f, "impact:2")};
  return clips;
}

std::shared_ptr<engine::AudioClip> CityAmbience() {
  static auto clip = std::make_shared<engine::AudioClip>("City Ambience", 8.0f, "ambient:city");
  return clip;
}

engine::AudioSource& UiSource(engine::Entity& object, std::shared_ptr<engine::AudioClip> clip) {
  auto& source = object.Add<engine::AudioSource>();
  source.clip = std::move(clip);
  // Adding the source makes no sound by itself; something has to play it.
  source.playWhenCreated = false;
  source.outputAudioMixerGroup = engine::AudioMixer::Get("game").masterGroup();
  return source;
}

}  // namespace content::sounds
