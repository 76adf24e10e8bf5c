/*
 * Turns a catalogue entry into a drivable vehicle: the ID finds the design and category, the
 * vehicle list makes the copy, and a driver is attached with the handling worked out from that
 * design.
 */
#include "content/vehicles/vehicle_spawn.h"

#include "content/vehicles/vehicle_catalog.h"
#include "content/vehicles/vehicle_handling_data.h"
#include "content/world_box.h"
#include "vehicles/vehicle_list.h"

namespace content::vehicles {

gravelon::VehicleProperties* SpawnDrivable(const gravelon::VehicleProperties& entry,
                                           const glm::vec3& position, const glm::quat& rotation) {
  const CatalogEntry* found = nullptr;
  for (const CatalogEntry* e : Catalog())
    if (e->design.id == entry.ID) found = e;
  // Checked before anything is instantiated, so an unknown ID leaves no undriven copy behind.
  if (!found) return nullptr;
  gravelon::VehicleProperties* copy =
      gravelon::VehicleList::InstantiateVehicle(entry, position, rotation);
  if (!copy) return nullptr;
  auto& driver =
      platform::VehicleDriver::Attach(copy->entity(), HandlingFor(found->design, found->category));
  driver.fallOutHeight = GameWorldBox().min.y;
  return copy;
}

}  // namespace content::vehicles
