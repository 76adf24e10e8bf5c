/*
 * Applies a vehicle's state to its scene objects: wheel poses, lamps, horn clip, wheel models and
 * the chosen behavior. Wheel setters go through ApplyPose and lamp setters through ApplyLights, so
 * the scene follows at once. OnCreated lists the controller in a shared registry and records the
 * wheels' base radii, which later serve for fitting models and for rolling. OnFrame refreshes just
 * the lamps while physics drives, and otherwise also animates engine speed and wheel spin.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_clock.h"
#include "engine/math_functions.h"

namespace platform {
namespace {

// The list holds plain pointers and owns nothing, so a controller must leave it before it dies.
std::vector<VehicleController*>& Registry() {
  static std::vector<VehicleController*> controllers;
  return controllers;
}

// Does nothing when the controller isn't listed, so OnDestroyed and the destructor may both call
// it.
void Unregister(VehicleController* controller) {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), controller), all.end());
}

// Swaps every material slot named `slotName` under `model` for `material`.
void ReplaceNamedSlots(engine::Entity& model, const std::string& slotName,
                       const std::shared_ptr<engine::Material>& material) {
  // After a swap the slot goes by the new material's name, so a later call finds it again only if
  // that name is also `slotName`.
  for (auto* renderer : model.FindAllInChildren<engine::MeshRenderer>(true))
    for (auto& slot : renderer->sharedMaterials)
      if (slot && slot->name() == slotName) slot = material;
}

constexpr float kRevRpmPerSecond = 6000;
// A lamp that is off still shows a little of its colour, as a tail light does.
constexpr float kDimLamp = 0.25f;

}  // namespace

// ---- Wheel ----

void VehicleController::Wheel::RecordBase(float radius) {
  // The first radius wins: a collider resized later doesn't change the base.
  if (baseRecorded_) return;
  baseRecorded_ = true;
  baseRadius_ = radius;
}

// Besides finding the collider, this records the base radius on first success. It returns null
// when the wheel has no collider or carries the other kind.
CarWheelCollider* VehicleController::Wheel::carCollider() {
  auto* c = collider ? collider->Get<CarWheelCollider>() : nullptr;
  if (c) RecordBase(c->radius);
  return c;
}

BikeWheelCollider* VehicleController::Wheel::bikeCollider() {
  auto* c = collider ? collider->Get<BikeWheelCollider>() : nullptr;
  if (c) RecordBase(c->radius);
  return c;
}

float VehicleController::Wheel::baseRadius() {
  if (!baseRecorded_) {
    // Either kind records the radius; whichever the wheel carries.
    if (!carCollider()) bikeCollider();
  }
  return baseRadius_;
}

void VehicleController::Wheel::set_camber(float degrees) {
  camber_ = degrees;
  ApplyPose();
}

void VehicleController::Wheel::set_offset(float metres) {
  offset_ = metres;
  ApplyPose();
}

void VehicleController::Wheel::Spin(float degrees) {
  // Wrapping keeps the angle small however long the wheel rolls; a huge float would lose the fine
  // steps.
  spin_ = engine::math::Repeat(spin_ + degrees, 360);
  ApplyPose();
}

// The model sits at its collider's hub: pushed outward by the offset, its top leaning
// outward by the camber, rolled about the axle (X).
void VehicleController::Wheel::ApplyPose() {
  if (!wheelModel) return;
  // A collider at negative x marks the left side, where offset and camber are mirrored: an offset
  // of 0.05 puts the model at x -0.05. When model and collider are the same entity, its x is the
  // very value written below and can't tell the side, so 1 is used.
  const float side =
      collider && collider.get() != wheelModel.get() && collider->transform().localPosition.x < 0
          ? -1.0f
          : 1.0f;
  auto& t = wheelModel->transform();
  t.localPosition = {side * offset_, 0, 0};
  // The right-hand rotation applies first: the wheel rolls about its own axle and is then leaned,
  // so the lean doesn't turn with the spin.
  t.localRotation = glm::angleAxis(glm::radians(-side * camber_), glm::vec3(0, 0, 1)) *
                    glm::angleAxis(glm::radians(spin_), glm::vec3(1, 0, 0));
}

// ---- VehicleController ----

const std::vector<VehicleController*>& VehicleController::All() { return Registry(); }

void VehicleController::OnCreated() {
  // The flag keeps a repeated call from listing the controller twice.
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
  // Record every base radius now, before anything scales a wheel.
  for (auto& wheel : wheels) wheel.baseRadius();
  OnBehaviorChanged();
  if (hornSource && hornClip) hornSource->clip = hornClip;
  ApplyLights();
}

// Covers a controller that goes away without OnDestroyed, which would leave a dangling pointer in
// All().
VehicleController::~VehicleController() { Unregister(this); }

void VehicleController::OnDestroyed() {
  Unregister(this);
  registered_ = false;
}

// Without the override the index is looked up by the behavior's name; a name that matches no
// preset gives 0.
int VehicleController::behaviorIndex() const {
  const auto& settings = ControllerSettings::Get();
  if (settings.overrideBehavior) return settings.behaviorSelectedIndex;
  for (std::size_t i = 0; i < ControllerSettings::BehaviorPresets().size(); ++i)
    if (ControllerSettings::BehaviorPresets()[i].name == ownBehavior.name)
      return static_cast<int>(i);
  return 0;
}

// Changes to the settings or to `ownBehavior` reach `behavior_` when this runs. The selected index
// is used directly, so it must lie within the presets.
void VehicleController::OnBehaviorChanged() {
  const auto& settings = ControllerSettings::Get();
  behavior_ = settings.overrideBehavior
                  ? ControllerSettings::BehaviorPresets()[settings.behaviorSelectedIndex]
                  : ownBehavior;
}

void VehicleController::SetHeadLightsColor(const engine::Color& c) {
  headLightsColor_ = c;
  ApplyLights();
}

void VehicleController::SetBrakeLightsColor(const engine::Color& c) {
  brakeLightsColor_ = c;
  ApplyLights();
}

void VehicleController::SetSmokeColor(int groundMaterial, const engine::Color& c) {
  if (groundMaterial < 0 || groundMaterial >= static_cast<int>(groundMaterials.size())) return;
  groundMaterials[groundMaterial].smokeColor = c;
}

void VehicleController::SetLowBeamHeadLights(bool on) {
  lowBeam_ = on;
  ApplyLights();
}

void VehicleController::SetRevPreview(bool on) { revPreview_ = on; }

// The clip is kept even without a source; OnCreated hands it over if one is set by then.
void VehicleController::SetHornClip(std::shared_ptr<engine::AudioClip> clip) {
  hornClip = std::move(clip);
  if (hornSource) hornSource->clip = hornClip;
}

// Without `replaceModels` this only recolours "Rim" slots on the present models. With it, the
// children under each wheel model give way to a copy of the style's model, whose slots are named
// "RimMaterial". Wheels without a model are skipped.
void VehicleController::ChangeWheels(const WheelStyle* style,
                                     const std::shared_ptr<engine::Material>& rimMaterial,
                                     bool replaceModels, bool adaptRadius) {
  for (auto& wheel : wheels) {
    engine::Entity* model = wheel.wheelModel.get();
    if (!model) continue;
    if (!replaceModels) {
      if (rimMaterial) ReplaceNamedSlots(*model, "Rim", rimMaterial);
      continue;
    }
    if (!style || !style->model) continue;
    // The new model faces the way the old one did (outward on either side).
    glm::quat facing(1, 0, 0, 0);
    for (auto& child : model->children()) {
      // Destroyed children can still be listed, so a second change soon after must not take its
      // facing from them.
      if (child->destroyQueued()) continue;
      facing = child->transform().localRotation;
      engine::Destroy(child.get());
    }
    engine::Entity& copy = style->model->Spawn(&model->transform());
    copy.transform().localPosition = glm::vec3(0);
    copy.transform().localRotation = facing;
    // Scaling starts from the recorded base, so repeated changes don't add up: base 0.34 over a
    // style radius of 0.4 gives scale 0.85.
    const float base = wheel.baseRadius();
    if (adaptRadius && base > 0 && style->radius > 0)
      copy.transform().localScale = glm::vec3(base / style->radius);
    if (rimMaterial) ReplaceNamedSlots(copy, "RimMaterial", rimMaterial);
  }
}

// The first steering wheel decides: if it has no model the result is null, even if another
// steering wheel has one.
engine::Entity* VehicleController::frontWheelModel() {
  for (auto& wheel : wheels)
    if (wheel.canSteer) return wheel.wheelModel.get();
  return nullptr;
}

engine::Entity* VehicleController::rearWheelModel() {
  for (auto& wheel : wheels)
    if (!wheel.canSteer) return wheel.wheelModel.get();
  return nullptr;
}

void VehicleController::ApplyLights() {
  const engine::Color off = engine::Color::black();
  auto scaled = [](const engine::Color& c, float k) {
    return engine::Color{c.r * k, c.g * k, c.b * k, c.a};
  };
  // Reversing lights the brake lamps too, as does a brake input above 0.1.
  const bool braking = drive.brakeInput > 0.1f || direction < 0;
  const engine::Color head = lowBeam_ ? headLightsColor_ : off;
  const engine::Color brake = braking ? brakeLightsColor_ : scaled(brakeLightsColor_, kDimLamp);
  for (auto& r : headLightRenderers)
    if (r) r->material()->SetColor("_EmissionColor", head);
  for (auto& r : brakeLightRenderers)
    if (r) r->material()->SetColor("_EmissionColor", brake);
  for (auto& l : headLights)
    if (l) {
      // `castsLight` switches only the light sources; the lamps' glow above shows either way.
      l->color = headLightsColor_;
      l->set_enabled(lowBeam_ && castsLight);
    }
  for (auto& l : brakeLights)
    if (l) {
      l->color = brakeLightsColor_;
      l->set_enabled(braking && castsLight);
    }
}

void VehicleController::OnFrame() {
  // While physics drives, engine speed and wheel spin are left alone here, unless a rev preview
  // takes over.
  if (physicsDriven && !revPreview_) {
    ApplyLights();
    return;
  }
  const float dt = engine::GameClock::frameSeconds();
  if (inGarage) speed = 0;
  const float load = maxSpeed > 0 ? engine::math::Clamp01(speed / maxSpeed) : 0;
  const float target =
      revPreview_ ? maxEngineRPM : minEngineRPM + (maxEngineRPM - minEngineRPM) * load;
  // Moves at most 6000 rpm per second, so a change of 3000 takes half a second.
  engineRPM = engine::math::StepToward(engineRPM, target, kRevRpmPerSecond * dt);

  for (auto& wheel : wheels) {
    // In a rev preview, rpm times 6 is degrees per second: at 6000 rpm a tenth reaches the powered
    // wheels, 3600 degrees a second.
    float degrees = 0;
    if (revPreview_ && wheel.canPower) {
      // Spinning in place: a fraction of engine speed reaches the tyres.
      degrees = engineRPM * 0.1f * 6 * dt;
    } else if (speed > 0) {
      // At 36 km/h a 0.34 m wheel turns about 28 degrees in a sixtieth of a second. The floor
      // avoids dividing by a zero radius.
      const float r = std::max(wheel.baseRadius(), 0.05f);
      degrees = direction * (speed / 3.6f) * dt / r * engine::math::kRadToDeg;
    }
    if (degrees != 0) wheel.Spin(degrees);
  }
  ApplyLights();
}

}  // namespace platform
