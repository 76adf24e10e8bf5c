// The vehicle's sound set: one engine sound under the vehicle, the four extras under
// the engine sound, and the horn clip on the controller.
#include "vehicles/vehicle_properties.h"
#include "vehicles/vehicle_sounds.h"

namespace gravelon {
namespace {

// Emptying the slot along with the object lets later tests of the handle read "nothing attached".
// An empty slot is fine.
void DestroyLive(engine::Handle<engine::Entity>& slot) {
  if (slot) engine::Destroy(slot.get());
  slot.Reset(nullptr);
}

// The member pointer names the template field to read, so one bounds check serves the four lists
// of extras although their entry types differ. An index outside the list gives null, which
// AttachSound takes as "attach nothing".
template <class Entry, class Field>
const engine::Template* EntryAt(const std::vector<Entry>& list, int i, Field field) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[i].*field;
}

// Null while no VehicleSounds component is live, so callers test it before touching a list.
const VehicleSounds::VehicleSound* Catalogue() {
  return VehicleSounds::manage ? &VehicleSounds::manage->vehicleSounds : nullptr;
}

}  // namespace

// Overwrites the slot without destroying what it held, so callers clear it first. A null template
// leaves the slot as it was.
engine::Entity* VehicleProperties::AttachSound(engine::Handle<engine::Entity>& slot,
                                               const engine::Template* sound,
                                               engine::Transform& parent) {
  if (!sound) return nullptr;
  engine::Entity& object = sound->Spawn(&parent);
  // Zero offset and the identity rotation (glm takes w first) put the sound exactly at its
  // parent's origin, whatever pose the template had.
  object.transform().localPosition = glm::vec3(0);
  object.transform().localRotation = glm::quat(1, 0, 0, 0);
  slot.Reset(&object);
  return &object;
}

// This also removes the live extras. To hear them again, call their setters with the kept fields
// afterwards, engine first, because they hang under the new engine object.
void VehicleProperties::Set_EngineSound(int type, int current) {
  engineType = type;
  engineSound = current;
  InstantiateEngineSound(type, current);
}

void VehicleProperties::InstantiateEngineSound(int type, int current) {
  // The extras hang under the engine and go with it; their record fields stay.
  DestroyLive(vehicleSound.EngineSound);
  vehicleSound.ChargerSound.Reset(nullptr);
  vehicleSound.GearBoxSound.Reset(nullptr);
  vehicleSound.ShiftingSound.Reset(nullptr);
  vehicleSound.MufflerSound.Reset(nullptr);
  // The old engine is already gone here, so a type or index without a template leaves the vehicle
  // with no engine sound, and AttachExtra then attaches nothing.
  const engine::Template* sound =
      VehicleSounds::manage ? VehicleSounds::manage->EngineTemplate(type, current) : nullptr;
  AttachSound(vehicleSound.EngineSound, sound, transform());
}

// Without an engine sound there is nothing to hang an extra on; the choice is kept.
void VehicleProperties::AttachExtra(engine::Handle<engine::Entity>& live,
                                    const engine::Template* sound) {
  // Runs before the new template is looked at, so an index outside the catalogue still removes the
  // old extra.
  DestroyLive(live);
  if (vehicleSound.EngineSound) AttachSound(live, sound, vehicleSound.EngineSound->transform());
}

// The stored number is one above the list index: 3 plays turbochargers[2], and 0 means none. The
// other three extras below count the same way.
void VehicleProperties::Set_ChargerSound(int current) {
  chargerSound = current;
  if (current == 0)
    DestroyLive(vehicleSound.ChargerSound);
  else
    InstantiateChargerSound(current - 1);
}

void VehicleProperties::Set_GearboxSound(int current) {
  gearBoxSound = current;
  if (current == 0)
    DestroyLive(vehicleSound.GearBoxSound);
  else
    InstantiateGearboxSound(current - 1);
}

void VehicleProperties::Set_ShiftingSound(int current) {
  shiftingSound = current;
  if (current == 0)
    DestroyLive(vehicleSound.ShiftingSound);
  else
    InstantiateShiftingSound(current - 1);
}

void VehicleProperties::Set_MufflerSound(int current) {
  mufflerSound = current;
  if (current == 0)
    DestroyLive(vehicleSound.MufflerSound);
  else
    InstantiateMufflerSound(current - 1);
}

// Takes the list index itself, not the stored number, and leaves chargerSound alone;
// Set_ChargerSound keeps the two in step.
void VehicleProperties::InstantiateChargerSound(int current) {
  const auto* c = Catalogue();
  AttachExtra(vehicleSound.ChargerSound,
              c ? EntryAt(c->turbochargers, current, &VehicleSounds::Turbochargers::turbocharger)
                : nullptr);
}

void VehicleProperties::InstantiateGearboxSound(int current) {
  const auto* c = Catalogue();
  AttachExtra(vehicleSound.GearBoxSound,
              c ? EntryAt(c->gearboxes, current, &VehicleSounds::Gearboxes::gearbox) : nullptr);
}

void VehicleProperties::InstantiateShiftingSound(int current) {
  const auto* c = Catalogue();
  AttachExtra(vehicleSound.ShiftingSound,
              c ? EntryAt(c->shifting, current, &VehicleSounds::Shifting::shift) : nullptr);
}

void VehicleProperties::InstantiateMufflerSound(int current) {
  const auto* c = Catalogue();
  AttachExtra(
      vehicleSound.MufflerSound,
      c ? EntryAt(c->mufflerCrackles, current, &VehicleSounds::MufflerCrackles::mufflerCrackle)
        : nullptr);
}

// Unlike the extras, the horn counts from 0 and has no "none" value.
void VehicleProperties::Set_HornSound(int current) {
  hornSound = current;
  const auto* catalogue = Catalogue();
  if (!controller || !catalogue) return;
  // An index outside the list keeps the clip the controller already has, though hornSound has
  // taken the new number.
  if (current < 0 || current >= static_cast<int>(catalogue->horns.size())) return;
  controller->SetHornClip(catalogue->horns[current]);
}

}  // namespace gravelon
