#pragma once
// The cars of the city's traffic: the catalogue's car bodies in other proportions and
// colours, a police car with its light bar and siren, and the assembly of one traffic
// car from a model (physics driver, the traffic system's component and the game's
// rules). Templates have static lifetime; a built car lives as long as its object.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "content/vehicles/vehicle_builder.h"
#include "engine/color.h"
#include "engine/object.h"
#include "engine/template.h"
#include "platform/vehicle/vehicle_handling.h"

namespace content::traffic {

struct TrafficModel {
  vehicles::VehicleSpec design;
  engine::Color color;
  bool withDriver = true;
  bool police = false;
  platform::VehicleHandling handling;
  const engine::Template* prefab = nullptr;
};

// The civilian models, several body shapes and colours.
const std::vector<TrafficModel>& CivilianModels();
const TrafficModel& PoliceModel();

enum class TrafficRole { Driving, Parked, Police, WaitingPolice };

// A car of `model` standing at `position` facing `direction` (ground plane), as a child
// of `parent`, ready for the traffic system (which the caller adds it to).
engine::Entity& BuildTrafficCar(engine::Entity& parent, const TrafficModel& model, TrafficRole role,
                                const glm::vec3& position, const glm::vec3& direction);

}  // namespace content::traffic
