#pragma once
// The resource paths networked vehicles are made from ("Vehicles/Cars/classic/1"): the
// catalogue's folder per category and a 1-based number within it.
#include <string>

#include "vehicles/vehicle_list.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

// The catalogue entry a path names; null for any other text (an edited or empty path).
VehicleProperties* CatalogueEntryForPath(VehicleList& list, const std::string& path);

}  // namespace gravelon
