#pragma once
// The driver of a car: the rigged rider seated at `seat` (metres, in the car root's
// space), a steering wheel in front of it that turns with the front wheels, and the hands
// held on the wheel's rim. Hidden in the garage.
#include <glm/vec3.hpp>

#include "content/vehicles/rider.h"
#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace content::vehicles {

// Where the wheel's centre sits from the seat, and the rim's radius (metres).
inline constexpr glm::vec3 kSteeringWheelFromSeat{0, 0.42f, 0.3f};
inline constexpr float kSteeringWheelRadius = 0.17f;

RiggedRider AddCarDriver(engine::Entity& car, const glm::vec3& seat,
                         platform::VehicleController& controller);

}  // namespace content::vehicles
