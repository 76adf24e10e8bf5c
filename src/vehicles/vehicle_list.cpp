/*
 * Builds the scene's vehicle catalog and works out which entries the player owns. Creation
 * registers the list and flattens the categories; the first frame then grants the starter, reads
 * ownership and purchase order from the profile into the catalog records, and orders the owned
 * ones. The lists hold plain pointers to shared records, so a change to a record shows in each
 * list that has it.
 */
#include "vehicles/vehicle_list.h"

#include <algorithm>

#include "core/profile_store.h"
#include "engine/log.h"

namespace gravelon {

// A negative result puts a first: sort values 5 and 2 compare as -1.
int VehicleList::sort::Compare(const VehicleProperties& a, const VehicleProperties& b) const {
  return b.sortVehicle < a.sortVehicle ? -1 : (b.sortVehicle > a.sortVehicle ? 1 : 0);
}

std::vector<VehicleProperties*>* VehicleList::Category(int type) {
  switch (type) {
    case 0: return &MotorcyclesList.Scooter;
    case 1: return &MotorcyclesList.Offroad;
    case 2: return &MotorcyclesList.Chopper;
    case 3: return &MotorcyclesList.Sportbike;
    case 4: return &CarsList.Classic;
    case 5: return &CarsList.Sport;
    case 6: return &CarsList.SUV;
    default: return nullptr;
  }
}

VehicleProperties* VehicleList::Starter() const {
  return CarsList.Classic.empty() ? nullptr : CarsList.Classic.front();
}

void VehicleList::OnCreated() {
  manage = this;
  AllVehicles.clear();
  // The result of Category is dereferenced unchecked, so kCategoryCount must not exceed the cases
  // handled there.
  for (int type = 0; type < kCategoryCount; ++type)
    for (VehicleProperties* v : *Category(type))
      if (v) AllVehicles.push_back(v);
}

void VehicleList::OnFirstFrame() {
  VehicleProperties* starter = Starter();
  if (!starter) {
    engine::log::Error("VehicleList: the classic cars are empty; there is no starter vehicle");
  } else {
    // Written on every start, so the starter is always owned.
    ProfileStore::WriteBool("bought_" + starter->ID, true);
    ProfileStore::WriteString("prefabPath_" + starter->ID, kStarterPath);
  }

  myVehicles.clear();
  for (VehicleProperties* v : AllVehicles) {
    if (!ProfileStore::ReadBool("bought_" + v->ID, false)) {
      v->isBought = false;
      continue;
    }
    v->sortVehicle = ProfileStore::ReadInt("sort_" + v->ID, 0);
    v->isBought = true;
    myVehicles.push_back(v);
  }
  // High to low, then reversed: ascending purchase order, the starter (sort 0) first.
  const sort by;
  // Sort values 0, 3, 1 become 3, 1, 0 here and 0, 1, 3 after the reverse. Equal values keep
  // catalog order in the stable sort, so the reverse leaves them in the opposite order.
  std::stable_sort(myVehicles.begin(), myVehicles.end(),
                   [&](const VehicleProperties* a, const VehicleProperties* b) {
                     return by.Compare(*a, *b) < 0;
                   });
  std::reverse(myVehicles.begin(), myVehicles.end());
}

// Changes only the records in memory; myVehicles keeps its entries.
void VehicleList::ClearVehicles() {
  for (VehicleProperties* v : AllVehicles) {
    v->sortVehicle = -1;
    v->isBought = false;
  }
}

void VehicleList::OnDestroyed() {
  // Another list may have registered itself since; its pointer must survive the end of this one.
  if (manage == this) manage = nullptr;
}

VehicleProperties* VehicleList::InstantiateVehicle(const VehicleProperties& entry,
                                                   const glm::vec3& position,
                                                   const glm::quat& rotation,
                                                   engine::Transform* parent) {
  // Without a template the result is null, so callers have to check it.
  if (!entry.prefab) {
    engine::log::Error("Vehicle {} has no template to copy", entry.ID);
    return nullptr;
  }
  engine::Entity& copy = entry.prefab->Spawn(position, rotation, parent);
  return copy.Get<VehicleProperties>();
}

}  // namespace gravelon
