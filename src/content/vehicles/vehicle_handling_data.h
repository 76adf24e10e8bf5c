#pragma once
// The catalogue's driving data: how each class of vehicle sits on its wheels, grips
// and gears, sized from its body. Tuned against the class targets (0–100 km/h,
// 100–0 km/h braking, top speed) that the catalogue's driving test measures.
#include "content/vehicles/vehicle_builder.h"
#include "platform/vehicle/vehicle_handling.h"

namespace content::vehicles {

// `category` is the catalogue category (0..6, as kCategoryFolders).
platform::VehicleHandling HandlingFor(const VehicleSpec& design, int category);

}  // namespace content::vehicles
