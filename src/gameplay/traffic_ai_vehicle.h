#pragma once
// The chase steering of a traffic car: it heads for the player's vehicle, feels the way
// with six rays, waits, brakes and backs up when blocked, and runs the siren and the
// police lights. Its outputs (AIAccel, AISteer, AIBrake) are applied by the car's
// VehicleControl. Disabled while the traffic system drives the car. Distances in
// metres, angles in degrees, times in seconds of game time.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/physics/physics_types.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class TrafficAIVehicle : public engine::Component {
 public:
  enum class VehicleStatus { Empty = 0, AI = 1, Police = 2, Theif = 3 };
  enum class WayMove { Center = 1, Right = 2, Left = 3 };
  struct Police {
    engine::Handle<engine::Entity> lights;
    std::shared_ptr<engine::AudioClip> startTone;
    std::vector<std::shared_ptr<engine::AudioClip>> tons;  // the siren's tones, four or more
  };

  VehicleStatus vehicleStatus = VehicleStatus::AI;
  float forwardSpeed = 1;
  float steerSpeed = 1;
  float nextNodeDistance = 10;
  float rayCastLentgh = 1;
  float rayCastSideLentgh = 1;
  float rayCastBackLentgh = 1;
  float rayCastAngle = 1;
  bool drawGozmos = true;
  engine::Transform* raycastPoint = nullptr;  // the car's own transform when null
  int layerMask = engine::kAllLayers;
  Police police;
  bool fallowMe = false;
  float waitTimer = 0;
  bool trafficStop = false;
  bool AIActive = true;
  WayMove wayMove = WayMove::Center;
  float AIAccel = 0, AISteer = 0;
  bool AIBrake = false;
  float widthDistance = 0;
  float vehicleSpeed = 0;
  engine::Handle<engine::AudioSource> horn;
  float waitingTime = 0, raycastSteer = 0, currentFwdSpeed = 0, stopTimer = 0, targetAngle = 0;
  bool RearGear = false;
  engine::Handle<platform::VehicleController> player;
  float lentgh = 0, rotate = 0;
  bool hitting = false;
  float RightHitDistance = 0, LeftHitDistance = 0, hittingTimer = 0, policeToneChangeTimer = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void CastRays(float dt);
  void Block(float from, float to);
  void Siren(float dt);
};

}  // namespace gravelon
