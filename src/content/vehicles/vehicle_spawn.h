#pragma once
// A drivable copy of a catalogue vehicle: the copy with its stored customisation, a
// rigid body, its class's handling and the physics driver, which puts it back on the road
// when it falls below the game world's floor.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/vehicle/vehicle_driver.h"
#include "vehicles/vehicle_properties.h"

namespace content::vehicles {

// Null when `entry` names no catalogue template.
gravelon::VehicleProperties* SpawnDrivable(const gravelon::VehicleProperties& entry,
                                           const glm::vec3& position, const glm::quat& rotation);

}  // namespace content::vehicles
