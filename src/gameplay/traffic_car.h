#pragma once
// What the game adds to each car of the traffic system: parked or police, the player it
// watches, and its chase steering. A parked car sounds its alarm when the player hits
// it; a police car starts a chase near a player who is too fast, hits it or is already
// chased, and hands the car back to the traffic system when the player gets away. A
// police car is listed once in GamePlayManager::policeCars while it is enabled.
#include "engine/object.h"
#include "gameplay/traffic_ai_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class VehicleControl;

class TrafficCar : public engine::Component {
 public:
  static constexpr float kChaseStartDistance = 30;  // m
  static constexpr float kChaseStartSpeed = 120;    // km/h, the player's
  static constexpr float kChaseEndDistance = 200;   // m
  static constexpr float kChaseDrag = 0.06f;

  bool carParking = false;
  bool police = false;
  bool hiting = false;  // the player hit this police car; cleared when a chase ends
  engine::Handle<platform::VehicleController> player;
  engine::Handle<VehicleControl> vehicleControl;
  engine::Handle<TrafficAIVehicle> trafficAIVehicle;

  void OnFirstFrame() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
  void OnFrame() override;
  void OnContactBegin(const engine::Collision& collision) override;

 private:
  void List();
  void Unlist();
  void FindPlayer();
  void StartChase();
  void EndChase();
  bool started_ = false;
};

}  // namespace gravelon
