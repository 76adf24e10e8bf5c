/*
 * Emits smoke puffs at sliding wheels, at a rate, opacity and size that grow with slip speed. The
 * slips come from the VehicleDriver, or for a network copy without one are made up by CopySlips,
 * and from there both take the same path. A per-wheel account in `owed_` carries fractions of a
 * puff between frames, so the rate doesn't depend on the frame rate.
 */
#include "platform/vehicle/tyre_smoke.h"

#include <algorithm>

#include "engine/game_clock.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/effect_random.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform {

void TyreSmoke::OnFirstFrame() {
  driver_.Reset(FindInParents<VehicleDriver>());
  controller_.Reset(FindInParents<VehicleController>());
  emitter_.Reset(Get<engine::ParticleEmitter>());
}

float TyreSmoke::Random01() { return NextEffectRandom(noise_); }

namespace {

// Another player's copy has no physics of its own: its owner says whether it smokes,
// and the driven wheels do, at their hubs' feet, as a firm slide would.
std::vector<VehicleDriver::WheelSlip> CopySlips(const VehicleController& copy, float slipSpeed) {
  std::vector<VehicleDriver::WheelSlip> slips;
  for (const auto& wheel : copy.wheels) {
    VehicleDriver::WheelSlip slip;
    const engine::Entity* hub = wheel.wheelModel ? wheel.wheelModel.get() : nullptr;
    // A wheel without a model has no position to smoke from, so it counts as off the ground.
    slip.touching = hub != nullptr;
    if (hub) slip.contact = hub->transform().position() - glm::vec3(0, 0.3f, 0);
    slip.slipSpeed = copy.tyreSmoke && wheel.canPower ? slipSpeed : 0;
    slips.push_back(slip);
  }
  return slips;
}

}  // namespace

void TyreSmoke::OnFrame() {
  smoking_ = false;
  VehicleDriver* driver = driver_.get();
  engine::ParticleEmitter* emitter = emitter_.get();
  const VehicleController* controller = controller_.get();
  const float dt = engine::GameClock::frameSeconds();
  // A driver takes precedence: the made-up slips serve only when there is none.
  const bool copy = !driver && controller && controller->isNetworkCopy;
  if ((!driver && !copy) || !emitter || dt <= 0) return;
  const std::vector<VehicleDriver::WheelSlip> copySlips =
      copy ? CopySlips(*controller, 0.6f * fullSlipSpeed) : std::vector<VehicleDriver::WheelSlip>{};
  // `slips` is a reference, so `copySlips` has to be a named local that outlives the loop.
  const auto& slips = copy ? copySlips : driver->wheelSlips();
  // Wheels seen for the first time start at -1, as if rolling.
  owed_.resize(slips.size(), -1.0f);
  const auto* body = copy ? controller->Get<engine::Rigidbody>() : driver->Get<engine::Rigidbody>();
  const glm::vec3 carried = body ? body->velocity() * 0.15f : glm::vec3(0.0f);
  for (std::size_t i = 0; i < slips.size(); ++i) {
    const VehicleDriver::WheelSlip& w = slips[i];
    if (!w.touching || w.slipSpeed <= VehicleDriver::kSmokeSlipSpeed) {
      // Back to -1, so the next slide again opens with an immediate puff.
      owed_[i] = -1;
      continue;
    }
    smoking_ = true;
    const float strength =
        std::clamp((w.slipSpeed - VehicleDriver::kSmokeSlipSpeed) /
                       std::max(fullSlipSpeed - VehicleDriver::kSmokeSlipSpeed, 0.1f),
                   0.0f, 1.0f);
    engine::Color color = engine::Color::white();
    // A ground index outside the materials leaves the smoke white.
    if (controller && w.ground >= 0 &&
        w.ground < static_cast<int>(controller->groundMaterials.size()))
      color = controller->groundMaterials[w.ground].smokeColor;
    color.a = opacity * (0.4f + 0.6f * strength);
    // One puff at once as a slide starts, so a short chirp still shows.
    if (owed_[i] < 0) owed_[i] = 1;
    owed_[i] += puffsPerSecond * (0.3f + 0.7f * strength) * dt;
    // At full slide, 20 puffs a second and 60 frames a second, a new slide owes 1.33: one puff
    // goes out now and 0.33 is carried over.
    for (; owed_[i] >= 1; owed_[i] -= 1) {
      const glm::vec3 jitter{Random01() - 0.5f, 0, Random01() - 0.5f};
      const glm::vec3 at = w.contact + glm::vec3(0, 0.12f, 0) + jitter * 0.3f;
      // The same jitter shifts the position and the push, so puffs drift outward from the contact.
      const glm::vec3 push = carried + jitter * 1.2f + glm::vec3(0, 0.4f + 0.4f * Random01(), 0);
      emitter->Emit(at, push, color, 0.8f + 0.4f * Random01(), 0.8f + 0.4f * strength);
    }
  }
}

}  // namespace platform
