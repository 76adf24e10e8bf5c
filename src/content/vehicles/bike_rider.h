#pragma once
// The rider of a motorcycle: the rigged rider on the seat, the bike's ride points (the
// normal pose and ten wheelie tricks), the spine and foot points the pose moves, grips on
// the handlebar for the hands, and the BikeAnimation that drives them.
#include "content/vehicles/rider.h"
#include "engine/object.h"
#include "gameplay/bike_animation.h"
#include "platform/vehicle/vehicle_controller.h"

namespace content::vehicles {

gravelon::BikeAnimation& AddBikeRider(engine::Entity& bike, const glm::vec3& seat,
                                      platform::VehicleController& controller);

}  // namespace content::vehicles
