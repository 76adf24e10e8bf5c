/*
 * Divides a contact's impulse by the body's mass to get a speed change, maps that to a clip and
 * volume, and plays it unless a cooldown is running.
 */
#include "platform/vehicle/impact_sounds.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/game_clock.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"

namespace platform {

ImpactSound ImpactFor(float speedChange, int clipCount, const ImpactSettings& settings) {
  // The negated comparison also sends a NaN speed change to the silent result.
  if (clipCount <= 0 || !(speedChange >= settings.minSpeedChange)) return {};
  const float span = std::max(settings.fullSpeedChange - settings.minSpeedChange, 0.01f);
  const float strength = std::clamp((speedChange - settings.minSpeedChange) / span, 0.0f, 1.0f);
  // Full strength would index one past the end, hence the min. With 3 clips and default settings,
  // a change of 5.6 gives strength 0.5, clip 1, volume 0.625.
  const int clip = std::min(static_cast<int>(strength * clipCount), clipCount - 1);
  return {clip, 0.25f + 0.75f * strength};
}

void ImpactSounds::Hit(float impulse) {
  const auto* body = Get<engine::Rigidbody>();
  const float mass = body ? std::max(body->mass(), 1.0f) : 1000.0f;
  const ImpactSound sound = ImpactFor(impulse / mass, static_cast<int>(clips.size()), settings);
  if (sound.clip < 0) return;
  const double now = engine::GameClock::seconds();
  // A hit inside the cooldown neither extends it nor counts as heard.
  if (now < quietUntil_) return;
  quietUntil_ = now + settings.cooldownSeconds;
  last_ = sound;
  ++heard_;
  if (source && clips[sound.clip]) source->PlayOneShot(clips[sound.clip], sound.volume);
}

void ImpactSounds::OnContactBegin(const engine::Collision& collision) {
  Hit(glm::length(collision.impulse));
}

}  // namespace platform
