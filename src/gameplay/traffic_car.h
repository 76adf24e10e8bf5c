#pragma once
// What the game adds to each car of the traffic system: parked or police, the player it
// watches, and its chase steering. The traffic issue gives them their behaviour; a police
// car adds itself to GamePlayManager::policeCars when it starts.
#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

// The chase steering of a traffic car; `fallowMe` is set while it follows the player.
class TrafficAIVehicle : public engine::Component {
 public:
  enum class VehicleStatus { Empty = 0, AI = 1, Police = 2, Theif = 3 };
  VehicleStatus vehicleStatus = VehicleStatus::AI;
  bool fallowMe = false;
};

class TrafficCar : public engine::Component {
 public:
  bool carParking = false;
  bool police = false;
  bool hiting = false;  // the player hit this police car; cleared when a chase ends
  engine::Handle<platform::VehicleController> player;
  engine::Handle<TrafficAIVehicle> trafficAIVehicle;

  void Start() override;
};

}  // namespace gravelon
