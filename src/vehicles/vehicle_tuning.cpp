// Tuning: bought upgrades, wheel geometry, driving aids and the handling preset.
#include <algorithm>

#include "core/profile_store.h"
#include "platform/vehicle/controller_settings.h"
#include "vehicles/vehicle_keys.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

using namespace vehicle_keys;

namespace {
// At this level nitrousConsumption reaches its lowest value, 50 - 5 * 5 = 25.
constexpr int kMaxUpgradeLevel = 5;

// The garage sells levels 0..5; a level outside them (an edited or damaged profile)
// would otherwise give, say, a negative nitrous use.
int ReadLevel(std::string_view prefix, const std::string& id) {
  // A key that was never stored reads as level 0, meaning no upgrade.
  return std::clamp(ProfileStore::ReadInt(Key(prefix, id), 0), 0, kMaxUpgradeLevel);
}
}  // namespace

// Must run once per controller: torque, brake and top speed are added to the values already there,
// so a second run would count the upgrades twice. Levels 3, 2, 4 and 1 give +150 engine torque,
// +200 brake torque, a nitrous consumption of 30 and +5 top speed.
void VehicleProperties::ApplyUpgrades() {
  enigne = ReadLevel(kPowerEngine, ID);
  brake = ReadLevel(kPowerBrake, ID);
  turbo = ReadLevel(kPowerTurbo, ID);
  topspeed = ReadLevel(kPowerTopspeed, ID);
  // The levels are read before this test, so the record holds them even without a controller.
  if (!controller) return;
  controller->maxEngineTorque += static_cast<float>(enigne * 50);
  controller->brakeTorque += static_cast<float>(brake * 100);
  controller->nitrousConsumption = static_cast<float>(50 - 5 * turbo);
  controller->maxSpeed += static_cast<float>(topspeed * 5);
}

void VehicleProperties::Set_TuningExtraPower(int currentPower) {
  switch (currentPower) {
    case 0: ++enigne; break;
    case 1: ++brake; break;
    case 2: ++turbo; break;
    case 3: ++topspeed; break;
    default: break;
  }
}

// Changes only x of the shared front scale, so a height set earlier survives, and width and height
// can be set in either order. The whole vector replaces each model's own scale.
void VehicleProperties::SetFrontWidthScale(float width) {
  frontWheelScale.x = width;
  for (auto* wheel : frontWheels)
    if (wheel->wheelModel) wheel->wheelModel->transform().localScale = frontWheelScale;
  frontWidthScale = width;
}

void VehicleProperties::SetRearWidthScale(float width) {
  rearWheelScale.x = width;
  for (auto* wheel : rearWheels)
    if (wheel->wheelModel) wheel->wheelModel->transform().localScale = rearWheelScale;
  rearWidthScale = width;
}

// The collider grows by a third of the model's growth from its base radius, so the
// radius never builds up over repeated calls.
void VehicleProperties::ApplyHightScale(std::vector<VehicleController::Wheel*>& wheels,
                                        glm::vec3& scale, float hight) {
  // Height and depth move together to keep the wheel round; x stays with the width setters.
  scale.y = scale.z = hight;
  // A height of 1.3 gives d = 0.1, so a base radius of 0.35 becomes 0.45. A height of 1 restores
  // the base radius, and a smaller one shrinks it.
  const float d = (hight - 1) / 3;
  for (auto* wheel : wheels) {
    if (wheel->wheelModel) wheel->wheelModel->transform().localScale = scale;
    if (!controller) continue;
    // The vehicle type decides which kind of collider is asked for; a wheel without that kind
    // still gets its model scaled.
    if (controller->vehicleType == VehicleType::Motorcycle) {
      if (auto* c = wheel->bikeCollider()) c->radius = wheel->baseRadius() + d;
    } else {
      if (auto* c = wheel->carCollider()) c->radius = wheel->baseRadius() + d;
    }
  }
}

void VehicleProperties::SetFrontHightScale(float hight) {
  ApplyHightScale(frontWheels, frontWheelScale, hight);
  frontHightScale = hight;
}

void VehicleProperties::SetRearHightScale(float hight) {
  ApplyHightScale(rearWheels, rearWheelScale, hight);
  rearHightScale = hight;
}

// Reaches car colliders only. A wheel without one is skipped, while the distance is recorded all
// the same.
void VehicleProperties::SetFrontSuspensions(float distance) {
  for (auto* wheel : frontWheels)
    if (auto* c = wheel->carCollider()) c->suspensionDistance = distance;
  frontSuspension = distance;
}

void VehicleProperties::SetRearSuspensions(float distance) {
  for (auto* wheel : rearWheels)
    if (auto* c = wheel->carCollider()) c->suspensionDistance = distance;
  rearSuspension = distance;
}

// The wheel applies the camber itself. The list's pointers are used unchecked, here and in the
// other wheel setters, so it must hold only live wheels; an empty list just records the value.
void VehicleProperties::SetFrontCambers(float camber) {
  for (auto* wheel : frontWheels) wheel->set_camber(camber);
  frontCamber = camber;
}

void VehicleProperties::SetRearCambers(float camber) {
  for (auto* wheel : rearWheels) wheel->set_camber(camber);
  rearCamber = camber;
}

void VehicleProperties::SetFrontOffset(float offset) {
  for (auto* wheel : frontWheels) wheel->set_offset(offset);
  frontOffset = offset;
}

void VehicleProperties::SetRearOffset(float offset) {
  for (auto* wheel : rearWheels) wheel->set_offset(offset);
  rearOffset = offset;
}

void VehicleProperties::Set_TuningModeOptions(bool currentABS, bool currentESP, bool currentTCS,
                                              bool currentNOS, bool currentTURBO,
                                              bool currentStreeingHelper,
                                              bool currentTractionHelper,
                                              bool currentExhaustFlame) {
  ABS = currentABS;
  ESP = currentESP;
  TCS = currentTCS;
  NOS = currentNOS;
  Turbo = currentTURBO;
  SteeringHelper = currentStreeingHelper;
  TractionHelper = currentTractionHelper;
  ExhaustFlame = currentExhaustFlame;
  // The record is filled first, so the choices are kept even when there is no controller to
  // receive them.
  if (!controller) return;
  controller->ABS = ABS;
  controller->ESP = ESP;
  controller->TCS = TCS;
  controller->useNOS = NOS;
  controller->useTurbo = Turbo;
  controller->steeringHelper = SteeringHelper;
  controller->tractionHelper = TractionHelper;
  controller->exhaustFlame = ExhaustFlame;
}

void VehicleProperties::Set_TuningModeType(int current) {
  // The range check keeps the cast within the five named presets. With 7, behaviorTypes stays at
  // its last valid preset, while modeBehaviorType below records the 7.
  if (current >= 0 && current <= 4) behaviorTypes = static_cast<BehaviorTypes>(current);
  // The shared settings ignore a number that names no preset.
  platform::ControllerSettings::SetBehavior(current);
  modeBehaviorType = current;
}

}  // namespace gravelon
