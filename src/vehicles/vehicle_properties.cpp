// The record's life (creation, first frame, copies of catalog entries) and its
// persistence in the profile. The setters it calls live beside it: vehicle_tuning.cpp,
// vehicle_paint.cpp, vehicle_sound_set.cpp; the online reader in vehicle_online.cpp.
#include "vehicles/vehicle_properties.h"

#include "core/profile_store.h"
#include "engine/log.h"
#include "vehicles/account_hooks.h"
#include "vehicles/vehcile_components.h"
#include "vehicles/vehicle_keys.h"
#include "vehicles/vehicle_sounds.h"

namespace gravelon {

using namespace vehicle_keys;

// Carries over the ownership state that VehicleList::OnFirstFrame writes into catalog records at
// run time. If either entity lacks a VehicleProperties, nothing is copied.
void VehicleProperties::CarryOver(const engine::Entity& templ, engine::Entity& copy) {
  const auto* from = templ.Get<VehicleProperties>();
  auto* to = copy.Get<VehicleProperties>();
  if (!from || !to) return;
  to->isBought = from->isBought;
  to->sortVehicle = from->sortVehicle;
}

void VehicleProperties::OnCreated() {
  controller = Get<VehicleController>();
  networkView = Get<platform::network::NetworkView>();
  // Taken before a loader runs, because LoadFromDevice overwrites these four fields. ValidHorn,
  // ValidWheel and the engine check fall back on them.
  defaults_ = {engineType, engineSound, hornSound, currrentwheel};
  // Every instance, another player's vehicle included, takes the upgrades that this
  // profile bought for the ID.
  ApplyUpgrades();
}

// The order matters. The material copies come first, because the paint setters write to them and
// skip a missing one. The wheel lists come next, because LoadFromDevice reads the default
// suspension from their first entries. Only then are values loaded, from the owner's properties
// for a network copy and from the profile otherwise.
void VehicleProperties::OnFirstFrame() {
  if (vehiclePaint.body.myMeshRenderer) CloneBodyMaterial();
  if (vehiclePaint.glass.myMeshRenderer) CloneGlassMaterial();
  if (vehiclePaint.rim.material) CloneRimMaterial();
  if (vehiclePaint.lights.neon) CloneNeonMaterial();

  frontWheels.clear();
  rearWheels.clear();
  // The lists point into controller->wheels, so they hold only while its elements stay where they
  // are. A wheel that can steer counts as front, whatever its position on the vehicle.
  if (controller)
    for (auto& wheel : controller->wheels)
      (wheel.canSteer ? frontWheels : rearWheels).push_back(&wheel);

  if (controller && controller->isNetworkCopy)
    LoadFromOnline();
  else
    LoadFromDevice();
}

// Without a controller the answer is false, and the loaders then skip suspension, camber and
// offset.
bool VehicleProperties::isCar() const {
  return controller && controller->vehicleType == VehicleType::Car;
}

// ---- validation ----
// A profile written with a larger catalogue, or a remote player's game, may name an
// entry this build does not have; such a value falls back to the key's default.
// Without the catalogue in the scene nothing can be judged and the value is kept.

int VehicleProperties::ValidIndex(int value, int count) {
  // An empty list is treated like a missing catalogue, and the value is kept. With 4 entries, 3
  // stays 3, while 4 and -1 become 0.
  if (count <= 0) return value;
  return value >= 0 && value < count ? value : 0;
}

// Unlike in ValidIndex, the upper bound belongs to the range: with 3 entries, 0 to 3 are kept and
// 4 becomes 0. An empty catalogue (count 0) lets only 0 through, while a negative count stands for
// no catalogue and keeps the value.
int VehicleProperties::ValidExtra(int value, int count) {
  if (count < 0) return value;
  return value >= 0 && value <= count ? value : 0;
}

// Falls back in two steps, first to the template's horn, then to 0. With 5 horns and a template
// horn of 2, a stored 7 gives 2; with a template horn of 6 it gives 0. An empty horn list also
// gives 0, so the result does not prove that a horn exists.
int VehicleProperties::ValidHorn(int horn) const {
  if (!VehicleSounds::manage) return horn;
  const int count = static_cast<int>(VehicleSounds::manage->vehicleSounds.horns.size());
  if (horn >= 0 && horn < count) return horn;
  return defaults_.hornSound >= 0 && defaults_.hornSound < count ? defaults_.hornSound : 0;
}

// Works like ValidHorn, except that an empty catalogue keeps the value; Set_WheelStyle then finds
// no style for it.
int VehicleProperties::ValidWheel(int wheel) const {
  if (!controller) return wheel;
  const int count = static_cast<int>(controller->wheelCatalogue.size());
  if (count == 0 || (wheel >= 0 && wheel < count)) return wheel;
  return defaults_.currrentwheel >= 0 && defaults_.currrentwheel < count ? defaults_.currrentwheel
                                                                         : 0;
}

// Type and sound are judged as a pair. Without the sound catalogue every pair passes.
bool VehicleProperties::ValidEngine(int type, int sound) {
  const VehicleSounds* sounds = VehicleSounds::manage;
  return !sounds || sounds->EngineTemplate(type, sound);
}

// ---- loading ----

void VehicleProperties::LoadFromDevice() {
  auto key = [this](std::string_view prefix) { return Key(prefix, ID); };
  const VehicleSounds* sounds = VehicleSounds::manage;
  const VehcileComponents* paints = VehcileComponents::manage;
  const auto count = [](const auto& list) { return static_cast<int>(list.size()); };
  const int patternCount = paints ? count(paints->patterns) : 0;
  const int matcapCount = paints ? count(paints->vehiclePaint) : 0;

  Set_TuningModeOptions(
      ProfileStore::ReadBool(key(kOptionABS), true), ProfileStore::ReadBool(key(kOptionESP), true),
      ProfileStore::ReadBool(key(kOptionTCS), true), ProfileStore::ReadBool(key(kOptionNOS), true),
      ProfileStore::ReadBool(key(kOptionTURBO), true),
      ProfileStore::ReadBool(key(kOptionStreeingHelper), true),
      ProfileStore::ReadBool(key(kOptionTractionHelper), true),
      ProfileStore::ReadBool(key(kOptionExhaustFlame), true));
  Set_TuningModeType(ProfileStore::ReadInt(key(kModeBehaviorType), 0));

  const int type = ProfileStore::ReadInt(key(kCurrentEngineType), engineType);
  const int sound = ProfileStore::ReadInt(key(kCurrentEngineSound), engineSound);
  // One bad half discards both: if the stored type exists but has no such sound, type and sound
  // both return to the template's choice, never a mix of stored and default.
  const bool valid = ValidEngine(type, sound);
  engineType = valid ? type : defaults_.engineType;
  engineSound = valid ? sound : defaults_.engineSound;
  InstantiateEngineSound(engineType, engineSound);

  // Tells a missing sound catalogue, where ValidExtra keeps the stored value, from an empty list,
  // where it lets only 0 through. Passing 0 instead would reset the player's choice whenever a
  // scene lacks the catalogue.
  const int noCatalogue = -1;
  Set_ChargerSound(ValidExtra(ProfileStore::ReadInt(key(kCurrentCharger), 0),
                              sounds ? count(sounds->vehicleSounds.turbochargers) : noCatalogue));
  Set_GearboxSound(ValidExtra(ProfileStore::ReadInt(key(kCurrentGearbox), 0),
                              sounds ? count(sounds->vehicleSounds.gearboxes) : noCatalogue));
  Set_ShiftingSound(ValidExtra(ProfileStore::ReadInt(key(kCurrentShifting), 0),
                               sounds ? count(sounds->vehicleSounds.shifting) : noCatalogue));
  Set_MufflerSound(ValidExtra(ProfileStore::ReadInt(key(kCurrentMuffler), 0),
                              sounds ? count(sounds->vehicleSounds.mufflerCrackles) : noCatalogue));
  Set_HornSound(ValidHorn(ProfileStore::ReadInt(key(kCurrentHorn), hornSound)));

  SetFrontWidthScale(ProfileStore::ReadFloat(key(kFrontWheelWidthScale), 1));
  SetRearWidthScale(ProfileStore::ReadFloat(key(kRearWheelWidthScale), 1));
  SetFrontHightScale(ProfileStore::ReadFloat(key(kFrontWheelHightScale), 1));
  SetRearHightScale(ProfileStore::ReadFloat(key(kRearWheelHightScale), 1));

  // A motorcycle keeps its own suspension, camber and offset.
  if (isCar()) {
    // Without a stored value a car keeps the suspension distance of the first wheel in the list;
    // with no wheel or no car collider, the field's present value is used. The default is computed
    // even when a value is stored, so the lambda has to cope with empty lists.
    auto suspensionOf = [](const std::vector<VehicleController::Wheel*>& wheels, float fallback) {
      if (wheels.empty()) return fallback;
      auto* collider = wheels.front()->carCollider();
      return collider ? collider->suspensionDistance : fallback;
    };
    SetFrontSuspensions(ProfileStore::ReadFloat(key(kFrontWheelSuspensions),
                                                suspensionOf(frontWheels, frontSuspension)));
    SetRearSuspensions(ProfileStore::ReadFloat(key(kRearWheelSuspensions),
                                               suspensionOf(rearWheels, rearSuspension)));
    SetFrontCambers(ProfileStore::ReadFloat(key(kFrontWheelCamber), 0));
    SetRearCambers(ProfileStore::ReadFloat(key(kRearWheelCamber), 0));
    SetFrontOffset(ProfileStore::ReadFloat(key(kFrontWheelOffset), 0));
    SetRearOffset(ProfileStore::ReadFloat(key(kRearWheelOffset), 0));
  }

  Set_LightsStyle(ProfileStore::ReadColor(key(kLightColor), engine::Color::white()));
  Set_BrakeLightsStyle(ProfileStore::ReadColor(key(kBrakeLightColor), engine::Color::red()));
  Set_SmokeStyle(ProfileStore::ReadColor(key(kSmokeColor), engine::Color::white()));
  // Without a projector the neon fields keep their present values, and SaveVehicle writes those.
  if (vehiclePaint.lights.neon) {
    Set_NeonLightsStyle(ProfileStore::ReadColor(key(kNeonColor), engine::Color::white()));
    Set_NeonLight(ProfileStore::ReadBool(key(kNeonLight), false));
  }
  Set_PoliceLight(ProfileStore::ReadBool(key(kPoliceLight), false));

  // This check and the two after it mirror the ones in OnFirstFrame, so paint is loaded only for
  // the parts whose materials were due to be copied there.
  if (vehiclePaint.body.myMeshRenderer)
    Set_PaintBody(ProfileStore::ReadColor(key(kBodyColor), engine::Color::white()),
                  ValidIndex(ProfileStore::ReadInt(key(kBodyPattern), 0), patternCount),
                  ValidIndex(ProfileStore::ReadInt(key(kBodyMatcap), 0), matcapCount),
                  ProfileStore::ReadFloat(key(kBodyRef), 0.25f));
  // Glass with nothing stored is black at half opacity: Set_PaintGlass replaces the default
  // colour's own alpha with the 0.5.
  if (vehiclePaint.glass.myMeshRenderer)
    Set_PaintGlass(ProfileStore::ReadColor(key(kGlassColor), engine::Color::black()),
                   ProfileStore::ReadFloat(key(kGlassAlpha), 0.5f),
                   ProfileStore::ReadFloat(key(kGlassRef), 0.6f));
  if (vehiclePaint.rim.material)
    Set_PaintRim(ProfileStore::ReadColor(key(kRimColor), engine::Color::white()),
                 ValidIndex(ProfileStore::ReadInt(key(kRimPattern), 0), patternCount),
                 ValidIndex(ProfileStore::ReadInt(key(kRimMatcap), 0), matcapCount),
                 ProfileStore::ReadFloat(key(kRimRef), 0.9f));

  // Not limited to vehicles with a rim choice, because a car gets its painted rim material through
  // this call.
  Set_WheelStyle(ValidWheel(ProfileStore::ReadInt(key(kCurrentWheel), currrentwheel)));
  Set_PlateStyle(ProfileStore::ReadString(key(kCurrentPlate), AccountHooks::PlateDefault()));
  LoadDecal(key(kBodyDecale));
}

// ---- saving ----

void VehicleProperties::SaveVehicle() {
  // Saves the present fields, so a stored value that the loaders replaced is overwritten. With a
  // stored wheel of 9, a catalogue of 6 and a template wheel of 0, the next save writes 0. A key
  // added here also belongs in kCustomisation, or ClearVehicle leaves it behind.
  auto key = [this](std::string_view prefix) { return Key(prefix, ID); };
  ProfileStore::WriteInt(key(kCurrentEngineType), engineType);
  ProfileStore::WriteInt(key(kCurrentEngineSound), engineSound);
  ProfileStore::WriteInt(key(kCurrentCharger), chargerSound);
  ProfileStore::WriteInt(key(kCurrentGearbox), gearBoxSound);
  ProfileStore::WriteInt(key(kCurrentShifting), shiftingSound);
  ProfileStore::WriteInt(key(kCurrentMuffler), mufflerSound);
  ProfileStore::WriteInt(key(kCurrentHorn), hornSound);
  ProfileStore::WriteInt(key(kPowerEngine), enigne);
  ProfileStore::WriteInt(key(kPowerBrake), brake);
  ProfileStore::WriteInt(key(kPowerTurbo), turbo);
  ProfileStore::WriteInt(key(kPowerTopspeed), topspeed);
  // Suspension, camber and offset are stored for a motorcycle too, although LoadFromDevice applies
  // them only to a car.
  ProfileStore::WriteFloat(key(kFrontWheelSuspensions), frontSuspension);
  ProfileStore::WriteFloat(key(kRearWheelSuspensions), rearSuspension);
  ProfileStore::WriteFloat(key(kFrontWheelCamber), frontCamber);
  ProfileStore::WriteFloat(key(kRearWheelCamber), rearCamber);
  ProfileStore::WriteFloat(key(kFrontWheelOffset), frontOffset);
  ProfileStore::WriteFloat(key(kRearWheelOffset), rearOffset);
  ProfileStore::WriteFloat(key(kFrontWheelWidthScale), frontWidthScale);
  ProfileStore::WriteFloat(key(kRearWheelWidthScale), rearWidthScale);
  ProfileStore::WriteFloat(key(kFrontWheelHightScale), frontHightScale);
  ProfileStore::WriteFloat(key(kRearWheelHightScale), rearHightScale);
  ProfileStore::WriteInt(key(kModeBehaviorType), modeBehaviorType);
  ProfileStore::WriteBool(key(kOptionABS), ABS);
  ProfileStore::WriteBool(key(kOptionESP), ESP);
  ProfileStore::WriteBool(key(kOptionTCS), TCS);
  ProfileStore::WriteBool(key(kOptionNOS), NOS);
  ProfileStore::WriteBool(key(kOptionTURBO), Turbo);
  ProfileStore::WriteBool(key(kOptionStreeingHelper), SteeringHelper);
  ProfileStore::WriteBool(key(kOptionTractionHelper), TractionHelper);
  ProfileStore::WriteBool(key(kOptionExhaustFlame), ExhaustFlame);
  ProfileStore::WriteInt(key(kCurrentWheel), currrentwheel);
  ProfileStore::WriteString(key(kCurrentPlate), currrenPlate);
  ProfileStore::WriteColor(key(kBodyColor), bodyColor);
  ProfileStore::WriteInt(key(kBodyPattern), bodyPattern);
  ProfileStore::WriteInt(key(kBodyMatcap), bodyMatcap);
  ProfileStore::WriteFloat(key(kBodyRef), bodyRef);
  ProfileStore::WriteColor(key(kGlassColor), glassColor);
  ProfileStore::WriteFloat(key(kGlassAlpha), glassAlpha);
  ProfileStore::WriteFloat(key(kGlassRef), glassRef);
  ProfileStore::WriteColor(key(kRimColor), rimColor);
  ProfileStore::WriteInt(key(kRimPattern), rimPattern);
  ProfileStore::WriteInt(key(kRimMatcap), rimMatcap);
  ProfileStore::WriteFloat(key(kRimRef), rimRef);
  ProfileStore::WriteColor(key(kLightColor), lightColor);
  ProfileStore::WriteColor(key(kBrakeLightColor), brakeLightColor);
  ProfileStore::WriteColor(key(kSmokeColor), smokeColor);
  ProfileStore::WriteColor(key(kNeonColor), neonColor);
  ProfileStore::WriteBool(key(kNeonLight), neonLight);
  ProfileStore::WriteBool(key(kPoliceLight), policeLight);
  ProfileStore::WriteBool(key(kLight1), light1);
  ProfileStore::WriteBool(key(kLight2), light2);
  SaveDecal(key(kBodyDecale));
  // Flush and cloud save come last, so both start with the values above already handed to the
  // store.
  ProfileStore::FlushInBackground();
  AccountHooks::StartCloudSave();
}

// Removes the stored customisation, upgrades included, but keeps ownership, because the bought_
// and sort_ keys are not in kCustomisation. On the live vehicle only the canvas is cleared; the
// fields keep their values, so a later SaveVehicle on this instance would write them back.
void VehicleProperties::ClearVehicle() {
  for (std::string_view prefix : kCustomisation) ProfileStore::RemoveValue(Key(prefix, ID));
  // Clear first, then save: SaveDecal exports the canvas as it stands, so the reverse order would
  // store the old picture again.
  ClearDecal();
  SaveDecal(Key(kBodyDecale, ID));
  ProfileStore::FlushInBackground();
  AccountHooks::StartCloudSave();
}

// ---- decal ----

platform::painting::Paintable* VehicleProperties::bodyPaint() const {
  // Null when there is no body renderer or when it has no Paintable. The decal methods therefore
  // test the pointer before they ask whether the canvas is active.
  auto* renderer = vehiclePaint.body.myMeshRenderer.get();
  return renderer ? renderer->Get<platform::painting::Paintable>() : nullptr;
}

void VehicleProperties::SaveDecal(const std::string& key) {
  auto* paint = bodyPaint();
  // Without an active canvas nothing is written, and a picture stored earlier stays in the
  // profile.
  if (!paint || !paint->active()) return;
  ProfileStore::WriteString(key, paint->canvas().ExportBase64());
}

void VehicleProperties::LoadDecal(const std::string& key) {
  auto* paint = bodyPaint();
  if (!paint || !paint->active()) return;
  const std::string text = ProfileStore::ReadString(key, "");
  // A missing key and an empty text are treated alike: there is no decal, and the canvas is left
  // untouched.
  if (text.empty()) return;
  std::string error;
  // The stored text stays as it is: a bad value is reported, never repaired here.
  if (!paint->LoadBase64(text, &error))
    engine::log::Warning("Vehicle {}: the stored decal does not load ({}); it stays blank", ID,
                         error);
}

// Takes the owner's picture as PNG bytes, not as base64 text, and does not write it to this
// device's profile.
void VehicleProperties::LoadDecalFromBytes(std::span<const std::uint8_t> png) {
  auto* paint = bodyPaint();
  if (!paint || !paint->active()) return;
  std::string error;
  if (!paint->LoadPNG(png, &error))
    engine::log::Warning("Vehicle {}: the owner's decal does not load ({}); it stays blank", ID,
                         error);
}

// Blanks only the canvas; the stored picture stays until SaveDecal overwrites it.
void VehicleProperties::ClearDecal() {
  auto* paint = bodyPaint();
  if (!paint || !paint->active()) return;
  paint->canvas().Clear();
}

}  // namespace gravelon
