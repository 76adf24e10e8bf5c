#pragma once
// The game's vehicle catalog: seven categories of procedurally built templates, and
// the three scene components that every vehicle scene needs (the catalog, the shared
// paint resources and the sound catalogue).
//
// Templates have static lifetime. Entry n (1-based) of a category is the resource
// named folder + n, e.g. "Vehicles/Cars/classic/1" for the starter.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/vehicles/vehicle_builder.h"
#include "engine/object.h"
#include "engine/template.h"
#include "vehicles/vehicle_list.h"

namespace content::vehicles {

// Resource folders in catalog order (Scooter, Offroad, Chopper, Sportbike, Classic,
// Sport, SUV).
inline constexpr std::array<std::string_view, 7> kCategoryFolders = {
    "Vehicles/Motorbikes/scooter/", "Vehicles/Motorbikes/offroad/", "Vehicles/Motorbikes/chopper/",
    "Vehicles/Motorbikes/sport/",   "Vehicles/Cars/classic/",       "Vehicles/Cars/sport/",
    "Vehicles/Cars/suv/",
};

struct CatalogEntry {
  CatalogEntry(int category, int index, VehicleSpec design, engine::Template::Builder build);
  int category;  // 0..6
  int index;     // 0-based position in its category
  VehicleSpec design;
  std::string path;  // resource path
  engine::Template prefab;
};

// Every entry, category by category, each in its list order.
const std::vector<const CatalogEntry*>& Catalog();
// The template at a resource path ("Vehicles/Cars/classic/1"); null if none.
const engine::Template* FindVehicleTemplate(std::string_view path);
// The resource path of category `type` (0..6), 0-based `index`.
std::string VehiclePath(int type, int index);

// A child "VehicleList" of `parent` with every category filled.
gravelon::VehicleList& AddVehicleList(engine::Entity& parent);
// VehicleList, VehcileComponents and VehicleSounds under `parent`: what a scene that
// shows vehicles needs.
void AddVehicleCatalog(engine::Entity& parent);

}  // namespace content::vehicles
