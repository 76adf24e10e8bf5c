#pragma once
// One car of the traffic system: where it is on the lane network and whether the system
// drives it. It sits on the car's root beside the VehicleController, the VehicleDriver
// and the rigid body; the system steers it only through the driver's external input
// (wheel torque and steering), never by moving the body, except to put back a car that
// is lost or upside down. Lifetime: the car's.
#include "engine/object.h"

namespace engine {
class Rigidbody;
}

namespace platform {
class VehicleDriver;
class VehicleController;
}  // namespace platform

namespace platform::traffic {

class TrafficSystem;

class TrafficVehicle : public engine::Component {
 public:
  // Where the car is on its route: on `lane`, or turning from it into `next`.
  struct Cursor {
    int lane = -1;
    int next = -1;
    bool turning = false;
    float turnT = 0;  // 0..1 along the turn
  };

  // A parked car stands still and is never driven or recycled.
  bool parked = false;

  bool systemDriving() const { return systemDriving_; }
  const Cursor& cursor() const { return cursor_; }
  engine::Rigidbody* body() const;
  VehicleDriver* driver() const;
  VehicleController* controller() const;

  // How often the system had to put the car back on a lane (lost or overturned).
  int resets() const { return resets_; }
  // Far from the player the car glides kinematically along its lane, its wheels off
  // the physics server; it is back on them before it comes near.
  bool onRails() const { return onRails_; }

  void OnDestroyed() override;
  void OnDeactivated() override;

 private:
  friend class TrafficSystem;
  bool systemDriving_ = true;
  Cursor cursor_;
  float stuckTime_ = 0;  // s wanting to move and not moving
  float reverseTime_ = 0;
  float lostTime_ = 0;  // s away from the route or overturned
  int resets_ = 0;
  int held_ = -1;       // the intersection this car holds, or -1
  int waitingAt_ = -1;  // the intersection it stands first in the queue for
  float waited_ = 0;    // s it has stood there
  bool onRails_ = false;
  float railSpeed_ = 0;   // m/s along the route while on rails
  float rideHeight_ = 0;  // m of the root above the lane, kept while on rails
  // Siblings on the car's root, found once: the system reads them every step.
  mutable engine::Handle<engine::Rigidbody> body_;
  mutable engine::Handle<VehicleDriver> driver_;
  mutable engine::Handle<VehicleController> controller_;
};

}  // namespace platform::traffic
