#include "platform/vehicle/exhaust_flame.h"

#include <algorithm>

#include "engine/game_clock.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "platform/vehicle/effect_random.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform {

void ExhaustFlame::OnFirstFrame() {
  driver_.Reset(FindInParents<VehicleDriver>());
  emitter_.Reset(Get<engine::ParticleEmitter>());
  PlaceAtTip();
}

// The rearmost corner of the exhaust pipe's bounds, in the root's space.
void ExhaustFlame::PlaceAtTip() {
  VehicleDriver* driver = driver_.get();
  if (!driver) return;
  engine::Transform& root = driver->transform();
  for (auto* part : driver->entity().FindAllInChildren<engine::MeshRenderer>(true)) {
    if (part->entity().name != "Exhaust" || !part->mesh) continue;
    const glm::vec3 mn = part->mesh->boundsMin(), mx = part->mesh->boundsMax();
    glm::vec3 tip{0.0f, 0.0f, 1e9f};
    glm::vec3 middle{0.0f};
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
      const glm::vec3 local = root.InverseTransformPoint(part->transform().TransformPoint(corner));
      middle += local / 8.0f;
      if (local.z < tip.z) tip.z = local.z;
    }
    transform().localPosition = {middle.x, middle.y, tip.z};
    return;
  }
  const VehicleHandling& h = driver->handling;
  transform().localPosition = {0, h.hullCenter.y - h.hullSize.y * 0.35f,
                               h.hullCenter.z - h.hullSize.z * 0.5f};
}

float ExhaustFlame::Random01() { return NextEffectRandom(noise_); }

void ExhaustFlame::OnFrame() {
  VehicleDriver* driver = driver_.get();
  engine::ParticleEmitter* emitter = emitter_.get();
  shown_ = driver && driver->exhaustFlameShown();
  const float dt = engine::GameClock::frameSeconds();
  if (!shown_ || !emitter || dt <= 0) {
    owed_ = 0;
    return;
  }
  const auto* body = driver->Get<engine::Rigidbody>();
  const glm::vec3 ride = body ? body->velocity() : glm::vec3(0.0f);
  const glm::vec3 back = -driver->transform().forward();
  const glm::vec3 tip = transform().position();
  owed_ += sparksPerSecond * dt;
  owed_ = std::max(owed_, 1.0f);
  for (; owed_ >= 1; owed_ -= 1) {
    // Orange at the edges, yellow-white where it is hottest. Many sparks overlap in the
    // additive blend, so each adds only a little.
    const float heat = Random01();
    const engine::Color color{1.0f, 0.16f + 0.3f * heat * heat, 0.02f + 0.3f * heat * heat * heat,
                              0.45f};
    const glm::vec3 spread{Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f};
    const glm::vec3 jet = back * (jetSpeed * (0.7f + 0.6f * Random01())) + spread * 1.5f;
    // Spread over the frame's time along the jet, so a long frame draws a flame rather
    // than a clump at the pipe.
    emitter->Emit(tip + jet * (Random01() * dt), ride + jet, color, 0.6f + 0.8f * Random01(),
                  0.6f + 0.7f * Random01());
  }
  // A glow on the pipe's mouth, its size jumping each frame: the flicker.
  emitter->Emit(tip, ride, engine::Color{1.0f, 0.45f, 0.15f, 0.6f}, 0.5f, 0.7f + 0.8f * Random01());
}

}  // namespace platform
