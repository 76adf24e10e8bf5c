#pragma once
// Puffs or sparks that live in the world once emitted: each drifts with its velocity
// (slowed by `drag`, pushed by `lift`), grows from `startSize` to `endSize` and fades
// out over its lifetime. The emitter only holds and ages them; whoever owns it decides
// where and when to emit. The desktop renderer draws every emitter's particles as
// camera-facing quads, one batch per blend mode; headless they are only data.
//
// Units: metres, seconds, m/s. Particles are in world space and go with the emitter.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/color.h"
#include "engine/object.h"

namespace engine {

class ParticleEmitter : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ParticleEmitter;
  enum class Blend { Alpha, Additive };

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    Color color = Color::white();            // alpha is the opacity at its thickest
    float age = 0;                           // s
    float lifetime = 1;                      // s
    float startSize = 0.5f, endSize = 1.5f;  // m, the quad's width
    float fadeIn = 0.1f;                     // share of the lifetime it takes to appear

    float life01() const { return lifetime > 0 ? age / lifetime : 1; }
    float Size() const;
    // Opacity now: a quick fade in (no popping at the source), then out to nothing.
    float Alpha() const;
  };

  Blend blend = Blend::Alpha;
  // At most this many live at once; an emit past it replaces the oldest, so a long
  // burnout keeps its smoke at the tyre rather than stalling.
  int maxParticles = 200;
  float lifetime = 1.6f;                   // s
  float startSize = 0.4f, endSize = 2.2f;  // m
  glm::vec3 lift{0, 0.9f, 0};              // m/s², smoke rises
  float drag = 1.8f;                       // 1/s, how fast a puff loses its push
  // Share of the lifetime a particle takes to appear: smoke swells in; a flame's sparks
  // are at full heat as they leave (0).
  float fadeIn = 0.1f;
  // Drawn standing on its position (its quad's lower edge there) rather than centred on
  // it: smoke on the road then swells upward instead of cutting into the road surface.
  bool standOnPosition = false;

  // One particle at `position` (world) moving at `velocity`. `lifetimeScale` and
  // `sizeScale` vary this one from the emitter's settings.
  void Emit(const glm::vec3& position, const glm::vec3& velocity, const Color& color,
            float lifetimeScale = 1, float sizeScale = 1);
  void Clear() { particles_.clear(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Every particle ever emitted, replaced ones included.
  long emittedCount() const { return emitted_; }

  // Ages, moves and retires the particles by the scaled frame time, so a pause holds
  // the smoke where it is.
  void OnFrame() override;
  void Step(float seconds);

 private:
  std::vector<Particle> particles_;
  long emitted_ = 0;
};

}  // namespace engine
