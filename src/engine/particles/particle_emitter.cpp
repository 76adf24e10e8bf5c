/*
 * Keeps a capped set of particles and advances them by the frame time. Emit fills a particle from
 * the emitter's current settings, so later changes to those touch only new ones. Step ages, moves
 * and removes particles, while Size and Alpha are computed from the age on demand.
 */
#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/game_clock.h"

namespace engine {

float ParticleEmitter::Particle::Size() const {
  const float t = std::clamp(life01(), 0.0f, 1.0f);
  // Fast growth first, as a puff spreads most while it still has its push.
  const float grow = 1 - (1 - t) * (1 - t);
  // Halfway through life grow is 0.75, so 0.5 to 1.5 m gives 1.25 m.
  return startSize + (endSize - startSize) * grow;
}

float ParticleEmitter::Particle::Alpha() const {
  const float t = std::clamp(life01(), 0.0f, 1.0f);
  // With fadeIn 0.1, t = 0.05 gives in = 0.5 and out = 0.9025, about 0.45 of the colour's alpha.
  const float in = fadeIn > 0 ? std::min(1.0f, t / fadeIn) : 1.0f;
  const float out = (1 - t) * (1 - t);
  return color.a * in * out;
}

void ParticleEmitter::Emit(const glm::vec3& position, const glm::vec3& velocity, const Color& color,
                           float lifetimeScale, float sizeScale) {
  if (maxParticles <= 0) return;
  Particle p;
  p.position = position;
  p.velocity = velocity;
  p.color = color;
  // Floor of 1 ms, so a zero scale still gives a particle that ages out.
  p.lifetime = std::max(lifetime * lifetimeScale, 1e-3f);
  p.startSize = startSize * sizeScale;
  p.endSize = endSize * sizeScale;
  p.fadeIn = fadeIn;
  ++emitted_;
  if (static_cast<int>(particles_.size()) < maxParticles) {
    particles_.push_back(p);
    return;
  }
  // Full: the one nearest its end makes room.
  auto oldest = std::max_element(
      particles_.begin(), particles_.end(),
      [](const Particle& a, const Particle& b) { return a.life01() < b.life01(); });
  *oldest = p;
}

void ParticleEmitter::OnFrame() { Step(GameClock::frameSeconds()); }

void ParticleEmitter::Step(float seconds) {
  if (seconds <= 0 || particles_.empty()) return;
  // Exponential decay makes the drag loss the same however the time is cut into frames.
  const float keep = std::exp(-drag * seconds);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity = p.velocity * keep + lift * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // A lowered cap takes effect at once.
  if (static_cast<int>(particles_.size()) > maxParticles)
    particles_.resize(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

}  // namespace engine
