#include "platform/vehicle/vehicle_effects.h"

#include "engine/particles/particle_emitter.h"
#include "platform/vehicle/exhaust_flame.h"
#include "platform/vehicle/impact_sounds.h"
#include "platform/vehicle/skid_sound.h"
#include "platform/vehicle/tyre_smoke.h"

namespace platform {
namespace {

engine::AudioSource& Source(engine::Entity& object, std::shared_ptr<engine::AudioClip> clip,
                            bool loop, engine::AudioMixerGroup* output) {
  auto& source = object.Add<engine::AudioSource>();
  source.playWhenCreated = false;
  source.loop = loop;
  source.clip = std::move(clip);
  source.spatialBlend = 1;
  source.minDistance = 10;  // the chase camera hears its own vehicle's tyres and hits in full
  source.outputAudioMixerGroup = output;
  return source;
}

}  // namespace

VehicleEffects AttachVehicleEffects(engine::Entity& root, const VehicleEffectSounds& sounds) {
  VehicleEffects out;
  auto& smoke = root.AddChild("TyreSmoke");
  auto& puffs = smoke.Add<engine::ParticleEmitter>();
  // Smoke is drawn blended over much of the screen near the camera: a software renderer
  // pays for every layer, so the puffs are few and large rather than many and small.
  puffs.maxParticles = 160;
  puffs.lifetime = 1.4f;
  puffs.endSize = 2.4f;
  puffs.standOnPosition = true;
  out.smoke = &smoke.Add<TyreSmoke>();

  auto& flame = root.AddChild("ExhaustFlame");
  auto& sparks = flame.Add<engine::ParticleEmitter>();
  sparks.blend = engine::ParticleEmitter::Blend::Additive;
  sparks.maxParticles = 64;
  sparks.lifetime = 0.11f;
  sparks.startSize = 0.65f;
  sparks.endSize = 0.12f;
  sparks.lift = glm::vec3(0.0f);
  sparks.drag = 0;
  sparks.fadeIn = 0;
  out.flame = &flame.Add<ExhaustFlame>();

  if (sounds.skid) {
    auto& skid = root.AddChild("SkidSound");
    Source(skid, sounds.skid, true, sounds.output);
    out.skid = &skid.Add<SkidSound>();
  }
  if (!sounds.impacts.empty()) {
    auto& hits = root.AddChild("ImpactSound");
    auto& source = Source(hits, nullptr, false, sounds.output);
    out.impacts = &root.Add<ImpactSounds>();
    out.impacts->clips = sounds.impacts;
    out.impacts->source = &source;
  }
  return out;
}

}  // namespace platform
